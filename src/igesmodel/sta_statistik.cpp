/*
 * Counts entity rows into run totals and into a sorted type list in which each type node carries
 * its own sorted form list. Inserting starts from whichever node is stored as the anchor and walks
 * left or right, so the anchor need not be the smallest node and a full traversal first goes to
 * the left end. Names are attached later in a single merge of the name file with these lists,
 * which works only because both sides ascend. The nodes belong to the record and are released by
 * sta154_free_statistik, which the destructor also calls.
 */
#include "igesmodel/sta_statistik.h"

#include <cstdio>
#include <new>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "driver/scl.h"

iges_statistic STATISTIK;

// A record that was freed explicitly before passes here without a second delete, because
// sta154_free_statistik leaves the list pointer null.
iges_statistic::~iges_statistic() { sta154_free_statistik(this); }

namespace {

// Status counters of a node.
template <class Node>
void count_status(Node* n, int status) {
  n->anzl += 1;
  // A 'c' row counts in both erld and ersz. A status not listed raises only anzl, so the rest must
  // be derived: rows with 'c', 'd', 'i' and 'e' give anzl 4, erld 2, ersz 1, ignr 1, and 4 - 2 - 1
  // leaves one row that was neither converted nor ignored.
  switch (status) {
    case 'c':
      n->erld += 1;
      n->ersz += 1;
      break;
    case 'd':
    case 'o':
      n->erld += 1;
      break;
    case 'i':
      n->ignr += 1;
      break;
    default:
      break;
  }
}

// Finds or makes the node of `key` in a sorted doubly linked list, starting
// from any node. Null only when a new node cannot be made.
template <class Node, class KeyOf, class Make>
Node* find_or_make(Node* start, int key, KeyOf key_of, Make make) {
  // The start node must not be null. The walk ends on the key itself or on a node beside the gap:
  // with 100, 110, 124 and key 116, starting at 100, it moves to 110 and stops because 124 is
  // greater.
  Node* n = start;
  while (key_of(n) < key && n->rechts && key_of(n->rechts) <= key) n = n->rechts;
  while (key_of(n) > key && n->links && key_of(n->links) >= key) n = n->links;
  if (key_of(n) == key) return n;
  Node* neu = make();
  if (!neu) return nullptr;
  // The new node takes over the old neighbour before n is redirected to it; the other way round
  // the rest of the list would be lost. At either end that neighbour is null and needs no back
  // link.
  if (key_of(n) < key) {
    neu->links = n;
    neu->rechts = n->rechts;
    if (n->rechts) n->rechts->links = neu;
    n->rechts = neu;
  } else {
    neu->rechts = n;
    neu->links = n->links;
    if (n->links) n->links->rechts = neu;
    n->links = neu;
  }
  return neu;
}

FORM_BAUM* new_form(int form, int lstf_bits) {
  auto* f = new (std::nothrow) FORM_BAUM;
  if (!f) return nullptr;
  f->form = form;
  f->lstf_bits = lstf_bits;
  return f;
}

// One record of the entity-name file.
struct NameRecord {
  long type = 0;
  std::string name;
  std::vector<std::pair<std::string, std::string>> pairs;  // form field, name
};

constexpr std::size_t TYPE_FELD = 11;
constexpr std::size_t FORM_FELD = 7;
constexpr std::size_t NAME_FELD = 107;

// Blanks and tabs go first and the limit is applied to what remains, so padding does not use up
// the field width.
std::string number_field(const std::string& text, std::size_t limit) {
  std::string out;
  for (char ch : text)
    if (ch != ' ' && ch != '\t') out += ch;
  if (out.size() > limit) out.resize(limit);
  return out;
}

// Splits a joined record into its fields; the record ends at "$".
NameRecord parse_record(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  for (char ch : text) {
    if (ch == '$') break;
    if (ch == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += ch;
    }
  }
  // The last field has no comma after it and is added here. This also means fields[0] exists for
  // an empty text.
  fields.push_back(field);
  NameRecord r;
  // atol yields 0 for text that is not a number, so such a record is passed over in the merge as
  // smaller than a positive type.
  r.type = std::atol(number_field(fields[0], TYPE_FELD).c_str());
  if (fields.size() > 1) r.name = fields[1].substr(0, NAME_FELD);
  // Form and name alternate from the third field on. "402,Group,1,A,7$" gives the name Group and
  // the pairs (1, A) and (7, empty); the empty name later leaves the form's name alone.
  for (std::size_t i = 2; i < fields.size(); i += 2) {
    std::string form = number_field(fields[i], FORM_FELD);
    std::string name = i + 1 < fields.size() ? fields[i + 1].substr(0, NAME_FELD) : std::string();
    r.pairs.emplace_back(form, name);
  }
  return r;
}

// Reads the next record: logical lines joined until one ends with "$".
bool next_record(std::FILE* in, NameRecord& r) {
  constexpr int ZEILE = 250;  // a longer line arrives in pieces, joined here
  std::string joined, line;
  bool any = false;
  while (scl510_read_line(in, line, ZEILE)) {
    any = true;
    joined += line;
    if (!line.empty() && line.back() == '$') break;
  }
  // The end of the file closes a record too: text read without a final "$" is still parsed, and
  // false means that no line was left.
  if (!any) return false;
  r = parse_record(joined);
  return true;
}

}  // namespace

int sta100_init_statistik(iges_statistic* st) {
  st->elem_anzl = st->erld_anzl = st->fehl_anzl = st->trmt_anzl = st->ersz_anzl = 0;
  st->ignr_anzl = st->blnk_anzl = 0;
  st->g1_anzl = st->g2_anzl = st->g3_anzl = st->b1_anzl = st->b2_anzl = 0;
  st->plus_anzl = st->ohne_anzl = 0;
  st->elem_baum = nullptr;
  return 0;
}

int sta101_add_statistik(iges_statistic* sum, const iges_statistic* st) {
  sum->elem_anzl += st->elem_anzl;
  sum->erld_anzl += st->erld_anzl;
  sum->ignr_anzl += st->ignr_anzl;
  sum->fehl_anzl += st->fehl_anzl;
  sum->ohne_anzl += st->ohne_anzl;
  sum->g1_anzl += st->g1_anzl;
  sum->g2_anzl += st->g2_anzl;
  sum->g3_anzl += st->g3_anzl;
  sum->b1_anzl += st->b1_anzl;
  sum->b2_anzl += st->b2_anzl;
  sum->plus_anzl += st->plus_anzl;
  sum->blnk_anzl += st->blnk_anzl;
  return 0;
}

FORM_BAUM* sta153_insert_form(FORM_BAUM* node, int form, int lstf_bits, int status, long) {
  if (!node) {
    node = new_form(form, lstf_bits);
    if (!node) {
      mfa100_meld_fehl("sta153", 370, 2);
      return nullptr;
    }
    count_status(node, status);
    return node;
  }
  FORM_BAUM* f = find_or_make(
      node, form, [](FORM_BAUM* n) { return n->form; }, [&] { return new_form(form, lstf_bits); });
  // The old anchor is returned although the insertion failed. The caller stores the result in
  // form_baum, so a null here would cut off the whole existing form list.
  if (!f) {
    mfa100_meld_fehl("sta153", 370, 2);
    return node;
  }
  count_status(f, status);
  return node;
}

ELEM_BAUM* sta152_insert_entity(ELEM_BAUM* node, int type, int form, int lstf_bits, int status, long row) {
  auto make = [&]() -> ELEM_BAUM* {
    auto* e = new (std::nothrow) ELEM_BAUM;
    if (e) e->type = type;
    return e;
  };
  ELEM_BAUM* e = node ? find_or_make(node, type, [](ELEM_BAUM* n) { return n->type; }, make) : make();
  if (!e) {
    mfa100_meld_fehl("sta152", 370, 2);
    return node;
  }
  count_status(e, status);
  // The result is stored back because the first form of a type creates the list; later calls
  // return the same anchor.
  e->form_baum = sta153_insert_form(e->form_baum, form, lstf_bits, status, row);
  return node ? node : e;
}

int sta155_insert_element(iges_statistic* st, int type, int form, int lstf_bits, int status, int blank,
                          long row) {
  st->elem_anzl += 1;
  if (type == 124) st->trmt_anzl += 1;
  // blank is compared with the character '1', so the number 1 does not count as blanked.
  if (blank == '1') st->blnk_anzl += 1;
  switch (status) {
    case 'c':
      st->erld_anzl += 1;
      st->ersz_anzl += 1;
      break;
    case 'd':
    case 'o':
      st->erld_anzl += 1;
      break;
    case 'i':
      st->ignr_anzl += 1;
      break;
    // Unlike the node counters, the totals count each remaining status as a failure.
    default:
      st->fehl_anzl += 1;
      break;
  }
  // The first matching bit decides, so an element enters exactly one level counter: 0x24 counts in
  // g1 although the g2 bit 0x20 is set as well. plus_anzl takes elements that have 0x10 or 0x1000
  // and none of the five bits tested before.
  if (lstf_bits & 0x4)
    st->g1_anzl += 1;
  else if (lstf_bits & 0x20)
    st->g2_anzl += 1;
  else if (lstf_bits & 0x40)
    st->g3_anzl += 1;
  else if (lstf_bits & 0x8)
    st->b1_anzl += 1;
  else if (lstf_bits & 0x80)
    st->b2_anzl += 1;
  else if (!(lstf_bits & (0x10 | 0x1000)))
    st->ohne_anzl += 1;
  else
    st->plus_anzl += 1;
  st->elem_baum = sta152_insert_entity(st->elem_baum, type, form, lstf_bits, status, row);
  return 0;
}

// Needed before a full pass, since a smaller type inserted later stands to the left of the stored
// anchor. An empty list gives null.
ELEM_BAUM* sta160_erst_elem(ELEM_BAUM* node) {
  while (node && node->links) node = node->links;
  return node;
}

FORM_BAUM* sta161_erst_form(FORM_BAUM* node) {
  while (node && node->links) node = node->links;
  return node;
}

int sta154_free_statistik(iges_statistic* st) {
  for (ELEM_BAUM* e = sta160_erst_elem(st->elem_baum); e;) {
    // The forms go before their type node, which holds the only pointer to them, and each
    // successor is read before its node is deleted.
    for (FORM_BAUM* f = sta161_erst_form(e->form_baum); f;) {
      FORM_BAUM* next = f->rechts;
      delete f;
      f = next;
    }
    ELEM_BAUM* next = e->rechts;
    delete e;
    e = next;
  }
  st->elem_baum = nullptr;
  return 0;
}

int sta600_hole_iges_namen(iges_statistic* st, const char* file_name) {
  TrcScope trc("sta600");
  std::FILE* in = file_name ? std::fopen(file_name, "rb") : nullptr;
  if (!in) {
    if (file_name) FEHL_MELD_STRC.text = file_name;
    mfa100_meld_fehl("sta600", 155, 2);
    return -1;
  }
  NameRecord rec;
  bool have = next_record(in, rec);
  // The file is read forward only, so its types must ascend like the list. With file types 100,
  // 110, 124 and list types 110, 116, record 100 is skipped, 110 gives its names, and for 116 the
  // reader moves on to 124, which then waits for a greater type.
  for (ELEM_BAUM* e = sta160_erst_elem(st->elem_baum); e && have; e = e->rechts) {
    while (have && rec.type < e->type) have = next_record(in, rec);
    if (!have) break;
    if (rec.type != e->type) continue;  // stays for the next type
    if (!rec.name.empty()) e->name = rec.name;
    std::size_t p = 0;
    for (FORM_BAUM* f = sta161_erst_form(e->form_baum); f && p < rec.pairs.size(); f = f->rechts) {
      while (p < rec.pairs.size()) {
        const auto& [form_text, name] = rec.pairs[p];
        // An empty form field uses up its pair and ends the search for this form, so the next pair
        // is compared with the next form.
        if (form_text.empty()) {
          ++p;
          break;
        }
        const long form = std::atol(form_text.c_str());
        // The same merge one level down: with pairs 1, 7, 14 and forms 7, 13, pair 1 is dropped, 7
        // gives its name, and 14 stays for a greater form.
        if (form < f->form) {
          ++p;
        } else if (form > f->form) {
          break;
        } else {
          if (!name.empty()) f->name = name;
          ++p;
        }
      }
    }
  }
  std::fclose(in);
  return 0;
}
