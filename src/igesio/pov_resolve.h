// Pointer resolution of an IGES file read into the entity table: every
// complex entity's parameter record is read, the entities it points to are
// linked as its sons, records are created for some types, colour
// definitions are matched to the colour table, and the drawing and view
// lists are built.
#pragma once

#include <cstdint>
#include <vector>

#include "igesmodel/igs_strc.h"

// One view of a drawing (or, for the euclid dialect, of the file).
struct VIEW_LIST {
  std::int32_t layer_anzl = 0;
  std::vector<std::int32_t> layer;
  std::int32_t row = 0;
};

// One drawing: its row, the number of views kept and their entries.
struct DRAW_LIST {
  std::int32_t row = 0;
  std::int32_t view_anzl = 0;
  std::vector<VIEW_LIST> views;
  // Moves the old entries into an array of the new size.
  static std::vector<DRAW_LIST> realloc(std::vector<DRAW_LIST>& alt, int alt_anzl, int neu_anzl);
};

extern std::vector<DRAW_LIST> LISTE_DRAW;
extern int DRAW_ANZ;
extern int DRAW_GROESSE;
extern std::vector<VIEW_LIST> LISTE_VIEW;
extern int VIEW_ANZ;
extern int VIEW_GROESSE;
extern int VIEW_VORH;
extern int SICHT_PROP_VORH;

// Parse state of the resolvers.
extern const char* parm_puff;
extern int flag;

// What the resolution needs of the inbound conversion: the attributes of a
// record from its directory entry and the total transformation of a row.
// An empty entry leaves attributes and transformation as they are.
struct PovHooks {
  void (*cee800_best_velm_attr)(VELM_ATTR* attr, const DIRC_ENTR* dirc) = nullptr;
  long (*cee810_ezge_gsmt_trmt)(long row, IGES_TRMT** out) = nullptr;
};
extern PovHooks POV_HOOKS;

// Empties the drawing and view lists.
void pov001_listen_frei();

// Resolves every row. Returns 0.
int ldv966_post_setz_verw_parm();

// Resolvers: 0, or -1 (the row keeps what was made so far).
int pov100_verw_comp_curv(int row);
int pov110_verw_plan(int row);
int pov120_verw_rusf(int row);
int pov130_verw_sore(int row);
int pov140_verw_tacl(int row);
int pov145_verw_flash(int row);
int pov200_verw_anma(int row);
int pov210_verw_dima(int row);
int pov150_verw_glab(int row);
int pov160_verw_lima(int row);
int pov180_verw_koma(int row);
int pov170_verw_puma(int row);
int pov190_verw_rama(int row);
int pov225_verw_symb(int row);
int pov220_verw_flch(int row);
int pov230_verw_sbfg(int row);
int pov314_verw_color_def(int row);
int pov240_verw_grup(int row);
int pov250_verw_draw(int row);
int pov280_verw_prop(int row);
int pov260_verw_sing_sbfg(int row);
int pov270_verw_view(int row);
int pov900_read_addi_ptr(int row);

// The nearest colour of the colour table (RGB 0-255): 0 and the colour
// number and table RGB, or -1 when the table has none.
int pov315_naechste_farbe(const int rgb[3], int* numm, int tab_rgb[3]);
// The colour table is looked for again in the next resolution.
void pov316_farb_tabelle_vergessen();
// Enters the colour-definition and Global line-width lookups into the
// assignment tables' hooks (only where they are still empty).
void pov319_zti_hooks_eintragen(int (*farb_defn)(long row, double rgb[3], long* numm),
                                void (*line_width)(double* max_width, long* gradations));
