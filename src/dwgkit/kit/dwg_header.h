// The header variables of a DWG file (R13 and later) in their file order,
// described once for the bit reader, the bit writer and the dump. Values
// start at the defaults a new drawing has; the database keeps the ones it
// knows by name (see toHeaderVars/fromHeaderVars in dwg_sections.cpp).
#pragma once

#include <array>
#include <string>

#include "kit/dwg_bits.h"

namespace kit::dwg {

// Holds the header variables and walks them in file order for whatever IO object is passed in.
// fields() hands the members by reference to that object's primitives, so one walk serves to read,
// write and dump; for 2007 and later it passes the nested Later part on to laterVariables(). The
// order of the calls is the layout: no call names the value it stores, so one added, dropped or
// moved shifts what follows. A member the release does not store is left untouched, which on
// reading means its default in a fresh HeaderData.
struct HeaderData {
  // Leading values of unknown meaning, written as the files have them.
  double unknownReal[4] = {412148564080.0, 1.0, 1.0, 1.0};
  std::string unknownText[4];
  int unknownLong[2] = {24, 0};
  int unknownShort = 0;
  Handle currentViewportHeader = 0;
  // Switches, in file order.
  bool dimaso = true, dimsho = true, dimsav = false, plinegen = false, orthomode = false, regenmode = true,
       fillmode = true, qtextmode = false, psltscale = true, limcheck = false, blipmode = false, usrtimer = true,
       skpoly = false, angdir = false, splframe = false, attreq = true, attdia = false, mirrtext = false,
       worldview = true, wireframe = false, tilemode = true, plimcheck = false, visretain = true, delobj = true,
       dispsilh = false, pellipse = false, unknownSwitch2004 = false;
  int proxygraphics = 1, dragmode = 2, treedepth = 3020, lunits = 2, luprec = 4, aunits = 0, auprec = 0,
      osmode = 37, attmode = 1, coords = 1, pdmode = 0, pickstyle = 1;
  int unknown2004[3] = {0, 0, 0};
  int useri[5] = {0, 0, 0, 0, 0};
  int splinesegs = 8, surfu = 6, surfv = 6, surftype = 6, surftab1 = 6, surftab2 = 6, splinetype = 6,
      shadedge = 3, shadedif = 70, unitmode = 0, maxactvp = 64, isolines = 4, cmljust = 0, textqlty = 50;
  double ltscale = 1.0, textsize = 2.5, tracewid = 1.0, sketchinc = 1.0, filletrad = 0.0, thickness = 0.0,
         angbase = 0.0, pdsize = 0.0, plinewid = 0.0;
  double userr[5] = {0, 0, 0, 0, 0};
  double chamfera = 0.0, chamferb = 0.0, chamferc = 0.0, chamferd = 0.0, facetres = 0.5, cmlscale = 1.0,
         celtscale = 1.0;
  std::string menuname = "acad";
  int tdcreate[2] = {2451545, 0}, tdupdate[2] = {2451545, 0}, tdunknown2004[3] = {0, 0, 0}, tdindwg[2] = {0, 0},
      tdusrtimer[2] = {0, 0};
  int cecolor = 256;
  Handle handseed = 0, clayer = 0, textstyle = 0, celtype = 0, cmaterial = 0, dimstyle = 0, cmlstyle = 0;
  double psvpscale = 0.0;
  // Paper space, then model space.
  struct Space {
    Vec3 insbase, extmin, extmax, limmin, limmax{420.0, 297.0, 0.0};
    double elevation = 0.0;
    Vec3 ucsorg, ucsxdir{1, 0, 0}, ucsydir{0, 1, 0};
    Handle ucsname = 0, ucsorthoref = 0, ucsbase = 0;
    int ucsorthoview = 0;
    Vec3 orgTop, orgBottom, orgLeft, orgRight, orgFront, orgBack;
  } paper, model;
  std::string dimpost, dimapost, dimblk, dimblk1, dimblk2;
  bool dimtol = false, dimlim = false, dimtih = false, dimtoh = false, dimse1 = false, dimse2 = false,
       dimalt = false, dimtofl = true, dimsah = false, dimtix = false, dimsoxd = false, dimsd1 = false,
       dimsd2 = false, dimupt = false;
  // Some settings have one member per format generation: dimfit and dimunit are stored in R13 and
  // R14 alone, dimatfit, dimtmove and dimlunit from 2000 on. fields() does not derive one from the
  // other. dimdsep holds a character code, so the default '.' is stored as the number 46.
  int dimaltd = 2, dimzin = 8, dimtolj = 0, dimjust = 0, dimfit = 3, dimtzin = 8, dimaltz = 0, dimalttz = 0,
      dimtad = 1, dimunit = 2, dimaunit = 0, dimdec = 2, dimtdec = 2, dimaltu = 2, dimalttd = 2, dimazin = 0,
      dimadec = 0, dimfrac = 0, dimlunit = 2, dimdsep = '.', dimtmove = 0, dimatfit = 3, dimlwd = -2,
      dimlwe = -2;
  double dimscale = 1.0, dimasz = 2.5, dimexo = 0.625, dimdli = 3.75, dimexe = 1.25, dimrnd = 0.0, dimdle = 0.0,
         dimtp = 0.0, dimtm = 0.0, dimtxt = 2.5, dimcen = 2.5, dimtsz = 0.0, dimaltf = 25.4, dimlfac = 1.0,
         dimtvp = 0.0, dimtfac = 1.0, dimgap = 0.625, dimaltrnd = 0.0;
  int dimclrd = 0, dimclre = 0, dimclrt = 0;
  // The arrow blocks are kept twice: R13 and R14 store the names dimblk, dimblk1 and dimblk2, 2000
  // and later these handles. A walk touches one set and leaves the other as it was.
  Handle dimtxsty = 0, dimldrblk = 0, dimblkH = 0, dimblk1H = 0, dimblk2H = 0;
  // Control objects: block, layer, style, line type, view, UCS, viewport,
  // application, dimension style, viewport entity header.
  std::array<Handle, 10> controls{};
  Handle dictGroup = 0, dictMlinestyle = 0, dictNamed = 0;
  int tstackalign = 1, tstacksize = 70;
  std::string hyperlinkbase, stylesheet;
  Handle dictLayouts = 0, dictPlotSettings = 0, dictPlotStyles = 0, dictMaterials = 0, dictColors = 0;
  // Several variables packed in one number: 0x2A1F is 0x1F (31, the lineweight in the low five
  // bits) plus the bits 0x200, 0x800 and 0x2000. A change to the lineweight must leave the bits
  // above it alone.
  int flags = 0x2A1F;  // CELWEIGHT -1 (31), LWDISPLAY off, XEDIT, EXTNAMES, PSTYLEMODE
  int insunits = 4, cepsntype = 0;
  Handle cpsnid = 0;
  std::string fingerprintguid = "{00000000-0000-0000-0000-000000000000}",
              versionguid = "{00000000-0000-0000-0000-000000000000}";
  int sortents = 127, indexctl = 0, hidetext = 1, xclipframe = 0, dimassoc = 2, halogap = 0, obscuredcolor = 257,
      intersectioncolor = 257, obscuredltype = 0, intersectiondisplay = 0;
  std::string projectname;
  Handle paperSpaceBlock = 0, modelSpaceBlock = 0, ltByLayer = 0, ltByBlock = 0, ltContinuous = 0;
  int trailingShorts[4] = {0, 0, 0, 0};
  // 2007 and later.
  std::uint64_t requiredVersions = 0;  // 2013 and later
  // Reached only for 2007 and later, and some members later still: dimtxtdirection, the two mzf
  // factors and their texts need 2010, unknownHandle2013 needs 2013.
  struct Later {
    double dimfxl = 1.0, dimjogang = 0.785398163397448, dimaltmzf = 100.0, dimmzf = 100.0;
    int dimtfill = 0, dimtfillclr = 0, dimarcsym = 0;
    bool dimfxlon = false, dimtxtdirection = false;
    std::string dimaltmzs, dimmzs;
    Handle dimltypes[3] = {0, 0, 0};
    Handle dictVisualStyles = 0, unknownHandle2013 = 0;
    bool cameradisplay = false, unknownFlag = false;
    int unknownLongs[2] = {0, 0};
    double unknownReal = 0.0, unknownReal2 = 0.0;
    double stepspersec = 2.0, stepsize = 6.0, dwfprec = 2.0, lenslength = 50.0, cameraheight = 0.0;
    int solidhist = 0, showhist = 1;
    double psolwidth = 0.25, psolheight = 4.0, loftang1 = 1.5707963267949, loftang2 = 1.5707963267949, loftmag1 = 0.0,
           loftmag2 = 0.0;
    int loftparam = 7, loftnormals = 1;
    double latitude = 37.795, longitude = -122.394, northdirection = 0.0;
    int timezone = -8000;
    int lightglyphdisplay = 1, tilemodelightsynch = 1, dwfframe = 2, dgnframe = 0;
    int interferecolor = 1;
    Handle interfereobjvs = 0, interferevpvs = 0, dragvs = 0;
    int cshadow = 0;
  } later;
};

// Indices into HeaderData::controls, in file order. VpEntHdrCtl has to stay last, at 9: fields()
// runs over 0 to 8 for every release and handles this one apart.
enum Control { BlockCtl, LayerCtl, StyleCtl, LinetypeCtl, ViewCtl, UcsCtl, VportCtl, AppIdCtl, DimStyleCtl, VpEntHdrCtl };

// The variables of 2007 and later after the standard line types.
template <class IO>
void laterVariables(IO& io, HeaderData::Later& l) {
  io.B(l.cameradisplay);
  io.BL(l.unknownLongs[0]);
  io.BL(l.unknownLongs[1]);
  io.BD(l.unknownReal);
  // The lists hold pointers because the IO object must reach the members themselves; a list of
  // plain doubles would be copies, and values read would be lost. The order in the braces is the
  // file order.
  for (double* d : {&l.stepspersec, &l.stepsize, &l.dwfprec, &l.lenslength, &l.cameraheight}) io.BD(*d);
  io.RC(l.solidhist);
  io.RC(l.showhist);
  for (double* d : {&l.psolwidth, &l.psolheight, &l.loftang1, &l.loftang2, &l.loftmag1, &l.loftmag2}) io.BD(*d);
  io.BS(l.loftparam);
  io.RC(l.loftnormals);
  io.BD(l.latitude);
  io.BD(l.longitude);
  io.BD(l.northdirection);
  io.BL(l.timezone);
  for (int* v : {&l.lightglyphdisplay, &l.tilemodelightsynch, &l.dwfframe, &l.dgnframe}) io.RC(*v);
  io.B(l.unknownFlag);
  io.CMC(l.interferecolor);
  io.H(l.interfereobjvs, 5);
  io.H(l.interferevpvs, 5);
  io.H(l.dragvs, 5);
  io.RC(l.cshadow);
  io.BD(l.unknownReal2);
}

template <class IO>
void fields(IO& io, HeaderData& h) {
  // r13_14 and r2000 are exact opposites, so where a group of variables has one branch for each, a
  // file takes exactly one of them. The other switches are cumulative: a 2010 file also satisfies
  // r2000, r2004 and r2007.
  const Release r = io.release();
  const bool r13_14 = !atLeast(r, Release::R2000);
  const bool r2000 = atLeast(r, Release::R2000);
  const bool r2004 = atLeast(r, Release::R2004);
  const bool r2007 = atLeast(r, Release::R2007);
  const bool r2010 = atLeast(r, Release::R2010);
  // Precedes even the unnamed leading values, so taking a 2013 file for an older release misplaces
  // everything from the first value on.
  if (atLeast(r, Release::R2013)) io.BLL(h.requiredVersions);
  for (double& d : h.unknownReal) io.BD(d);
  for (std::string& s : h.unknownText) io.TV(s);
  for (int& v : h.unknownLong) io.BL(v);
  if (r13_14) io.BS(h.unknownShort);
  if (!r2004) io.H(h.currentViewportHeader, 5);
  io.B(h.dimaso);
  io.B(h.dimsho);
  if (r13_14) io.B(h.dimsav);
  io.B(h.plinegen);
  io.B(h.orthomode);
  io.B(h.regenmode);
  io.B(h.fillmode);
  io.B(h.qtextmode);
  io.B(h.psltscale);
  io.B(h.limcheck);
  if (r13_14) io.B(h.blipmode);
  // Takes the place that blipmode has in R13 and R14; a 2000 file has neither of the two.
  if (r2004) io.B(h.unknownSwitch2004);
  io.B(h.usrtimer);
  io.B(h.skpoly);
  io.B(h.angdir);
  io.B(h.splframe);
  if (r13_14) {
    // From 2000 on these are not in the header, so after reading such a file attreq is still true
    // and attdia false, whatever the drawing used.
    io.B(h.attreq);
    io.B(h.attdia);
  }
  io.B(h.mirrtext);
  io.B(h.worldview);
  if (r13_14) io.B(h.wireframe);
  io.B(h.tilemode);
  io.B(h.plimcheck);
  io.B(h.visretain);
  if (r13_14) io.B(h.delobj);
  io.B(h.dispsilh);
  io.B(h.pellipse);
  io.BS(h.proxygraphics);
  if (r13_14) io.BS(h.dragmode);
  io.BS(h.treedepth);
  io.BS(h.lunits);
  io.BS(h.luprec);
  io.BS(h.aunits);
  io.BS(h.auprec);
  if (r13_14) io.BS(h.osmode);
  io.BS(h.attmode);
  if (r13_14) io.BS(h.coords);
  io.BS(h.pdmode);
  if (r13_14) io.BS(h.pickstyle);
  if (r2004)
    for (int& v : h.unknown2004) io.BL(v);
  for (int& v : h.useri) io.BS(v);
  io.BS(h.splinesegs);
  io.BS(h.surfu);
  io.BS(h.surfv);
  io.BS(h.surftype);
  io.BS(h.surftab1);
  io.BS(h.surftab2);
  io.BS(h.splinetype);
  io.BS(h.shadedge);
  io.BS(h.shadedif);
  io.BS(h.unitmode);
  io.BS(h.maxactvp);
  io.BS(h.isolines);
  io.BS(h.cmljust);
  io.BS(h.textqlty);
  for (double* d : {&h.ltscale, &h.textsize, &h.tracewid, &h.sketchinc, &h.filletrad, &h.thickness, &h.angbase,
                    &h.pdsize, &h.plinewid})
    io.BD(*d);
  for (double& d : h.userr) io.BD(d);
  for (double* d : {&h.chamfera, &h.chamferb, &h.chamferc, &h.chamferd, &h.facetres, &h.cmlscale, &h.celtscale})
    io.BD(*d);
  // Every release stores the menu name; from 2007 on it is the first text
  // of the string stream after the four unnamed ones.
  io.TV(h.menuname);
  io.BL(h.tdcreate[0]);
  io.BL(h.tdcreate[1]);
  io.BL(h.tdupdate[0]);
  io.BL(h.tdupdate[1]);
  if (r2004)
    for (int& v : h.tdunknown2004) io.BL(v);
  io.BL(h.tdindwg[0]);
  io.BL(h.tdindwg[1]);
  io.BL(h.tdusrtimer[0]);
  io.BL(h.tdusrtimer[1]);
  io.CMC(h.cecolor);
  // The seed goes with handle code 0, the code an object's own handle has in objectHead(); the
  // current layer, styles and line type after it are references with code 5.
  io.H(h.handseed, 0);
  io.H(h.clayer, 5);
  io.H(h.textstyle, 5);
  io.H(h.celtype, 5);
  if (atLeast(r, Release::R2007)) io.H(h.cmaterial, 5);
  io.H(h.dimstyle, 5);
  io.H(h.cmlstyle, 5);
  if (r2000) io.BD(h.psvpscale);
  // The whole group is stored twice, paper space first. A field added inside the loop therefore
  // appears in both spaces, and swapping the two pointers would exchange their limits and extents
  // without any read error.
  for (HeaderData::Space* s : {&h.paper, &h.model}) {
    io.BD3(s->insbase);
    io.BD3(s->extmin);
    io.BD3(s->extmax);
    // Limits are two-dimensional and stored as raw doubles, unlike the extents before them, so the
    // z of limmin and limmax never reaches the file.
    io.RD2(s->limmin);
    io.RD2(s->limmax);
    io.BD(s->elevation);
    io.BD3(s->ucsorg);
    io.BD3(s->ucsxdir);
    io.BD3(s->ucsydir);
    io.H(s->ucsname, 5);
    if (r2000) {
      io.H(s->ucsorthoref, 5);
      io.BS(s->ucsorthoview);
      io.H(s->ucsbase, 5);
      for (Vec3* v : {&s->orgTop, &s->orgBottom, &s->orgLeft, &s->orgRight, &s->orgFront, &s->orgBack}) io.BD3(*v);
    }
  }
  if (r2000) {
    // The same two texts stand much further down in R13 and R14, after the dimension reals, which
    // is why each place has its own release condition.
    io.TV(h.dimpost);
    io.TV(h.dimapost);
  }
  if (r13_14) {
    for (bool* b : {&h.dimtol, &h.dimlim, &h.dimtih, &h.dimtoh, &h.dimse1, &h.dimse2, &h.dimalt, &h.dimtofl, &h.dimsah,
                    &h.dimtix, &h.dimsoxd})
      io.B(*b);
    // R13 and R14 store these small numbers as single bytes. The same members, dimfit apart, come
    // again as BS in the 2000 branches below, so the width must be changed per branch and not per
    // member.
    io.RC(h.dimaltd);
    io.RC(h.dimzin);
    io.B(h.dimsd1);
    io.B(h.dimsd2);
    io.RC(h.dimtolj);
    io.RC(h.dimjust);
    io.RC(h.dimfit);
    io.B(h.dimupt);
    io.RC(h.dimtzin);
    io.RC(h.dimaltz);
    io.RC(h.dimalttz);
    io.RC(h.dimtad);
    io.BS(h.dimunit);
    io.BS(h.dimaunit);
    io.BS(h.dimdec);
    io.BS(h.dimtdec);
    io.BS(h.dimaltu);
    io.BS(h.dimalttd);
    io.H(h.dimtxsty, 5);
  }
  for (double* d : {&h.dimscale, &h.dimasz, &h.dimexo, &h.dimdli, &h.dimexe, &h.dimrnd, &h.dimdle, &h.dimtp, &h.dimtm})
    io.BD(*d);
  if (r2007) {
    io.BD(h.later.dimfxl);
    io.BD(h.later.dimjogang);
    io.BS(h.later.dimtfill);
    io.CMC(h.later.dimtfillclr);
  }
  if (r2000) {
    // Only the first six of the eleven switches that R13 and R14 keep together. The other five,
    // dimalt, dimtofl, dimsah, dimtix and dimsoxd, follow after dimaltrnd, with dimaltd in
    // between.
    for (bool* b : {&h.dimtol, &h.dimlim, &h.dimtih, &h.dimtoh, &h.dimse1, &h.dimse2}) io.B(*b);
    io.BS(h.dimtad);
    io.BS(h.dimzin);
    io.BS(h.dimazin);
  }
  if (r2007) io.BS(h.later.dimarcsym);
  for (double* d : {&h.dimtxt, &h.dimcen, &h.dimtsz, &h.dimaltf, &h.dimlfac, &h.dimtvp, &h.dimtfac, &h.dimgap})
    io.BD(*d);
  if (r13_14) {
    io.TV(h.dimpost);
    io.TV(h.dimapost);
    io.TV(h.dimblk);
    io.TV(h.dimblk1);
    io.TV(h.dimblk2);
  }
  if (r2000) {
    io.BD(h.dimaltrnd);
    io.B(h.dimalt);
    io.BS(h.dimaltd);
    io.B(h.dimtofl);
    io.B(h.dimsah);
    io.B(h.dimtix);
    io.B(h.dimsoxd);
  }
  io.CMC(h.dimclrd);
  io.CMC(h.dimclre);
  io.CMC(h.dimclrt);
  if (r2000) {
    for (int* v : {&h.dimadec, &h.dimdec, &h.dimtdec, &h.dimaltu, &h.dimalttd, &h.dimaunit, &h.dimfrac, &h.dimlunit,
                   &h.dimdsep, &h.dimtmove, &h.dimjust})
      io.BS(*v);
    io.B(h.dimsd1);
    io.B(h.dimsd2);
    io.BS(h.dimtolj);
    io.BS(h.dimtzin);
    io.BS(h.dimaltz);
    io.BS(h.dimalttz);
    io.B(h.dimupt);
    io.BS(h.dimatfit);
    if (r2007) io.B(h.later.dimfxlon);
    if (r2010) {
      io.B(h.later.dimtxtdirection);
      io.BD(h.later.dimaltmzf);
      io.TV(h.later.dimaltmzs);
      io.BD(h.later.dimmzf);
      io.TV(h.later.dimmzs);
    }
    io.H(h.dimtxsty, 5);
    io.H(h.dimldrblk, 5);
    io.H(h.dimblkH, 5);
    io.H(h.dimblk1H, 5);
    io.H(h.dimblk2H, 5);
    if (r2007)
      for (Handle& x : h.later.dimltypes) io.H(x, 5);
    // Stored as the lineweight itself, not as the index entities use: by block is -2 here, where
    // lineweightIndex() would give 30.
    io.BS(h.dimlwd);
    io.BS(h.dimlwe);
  }
  // Nine handles, BlockCtl to DimStyleCtl. The tenth, the viewport entity header control, is left
  // out from 2004 on, so a loop over the whole array would put one handle too many into those
  // files.
  for (int i = 0; i < 9; ++i) io.H(h.controls[i], 3);
  if (!r2004) io.H(h.controls[VpEntHdrCtl], 3);
  io.H(h.dictGroup, 5);
  io.H(h.dictMlinestyle, 5);
  // Written with code 3, as the control objects are, while the dictionaries around it are plain
  // references with code 5.
  io.H(h.dictNamed, 3);
  if (r2000) {
    io.BS(h.tstackalign);
    io.BS(h.tstacksize);
    io.TV(h.hyperlinkbase);
    io.TV(h.stylesheet);
    io.H(h.dictLayouts, 5);
    io.H(h.dictPlotSettings, 5);
    io.H(h.dictPlotStyles, 5);
  }
  if (r2004) {
    io.H(h.dictMaterials, 5);
    io.H(h.dictColors, 5);
  }
  if (r2007) io.H(h.later.dictVisualStyles, 5);
  if (atLeast(r, Release::R2013)) io.H(h.later.unknownHandle2013, 5);
  if (r2000) {
    io.BL(h.flags);
    io.BS(h.insunits);
    io.BS(h.cepsntype);
    // The one condition here that depends on a value instead of the release: the handle exists
    // only for type 3. When reading, cepsntype must therefore be read first; when writing, a
    // cpsnid set with another type is dropped.
    if (h.cepsntype == 3) io.H(h.cpsnid, 5);
    io.TV(h.fingerprintguid);
    io.TV(h.versionguid);
  }
  if (r2004) {
    for (int* v : {&h.sortents, &h.indexctl, &h.hidetext, &h.xclipframe, &h.dimassoc, &h.halogap}) io.RC(*v);
    // The two colours need a BS although their neighbours take a byte: the default 257 does not
    // fit in one and would come back as 1. They are plain numbers, not CMC colours.
    io.BS(h.obscuredcolor);
    io.BS(h.intersectioncolor);
    io.RC(h.obscuredltype);
    io.RC(h.intersectiondisplay);
    io.TV(h.projectname);
  }
  io.H(h.paperSpaceBlock, 5);
  io.H(h.modelSpaceBlock, 5);
  io.H(h.ltByLayer, 5);
  io.H(h.ltByBlock, 5);
  io.H(h.ltContinuous, 5);
  if (r2007) laterVariables(io, h.later);
  // Only R14, 2000 and 2004 end with these four. An R13 header stops at the Continuous line type,
  // and from 2007 on laterVariables() supplies the end.
  if (atLeast(r, Release::R14) && !r2007)
    for (int& v : h.trailingShorts) io.BS(v);
}

}  // namespace kit::dwg
