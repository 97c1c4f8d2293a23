// The element-id index: element ids of the export file (17, or 17.3.2 for a
// sub-element) to record positions. The first numbers are the keys of an
// ordered map; each carries the ordered list of the second numbers, each of
// those the list of the next numbers, and so on. Ids usually arrive in
// ascending order, which an ordered map takes without going deep.
//
// An id registered again (a damaged file) is a registration of its own: a
// look-up finds the first, and a sub-element belongs to the latest
// registration of its parent id, the record it follows. So the records of
// a file that repeats one id each keep their own sub-elements, and the work
// stays linear in the records.
#pragma once

#include <map>
#include <memory>

class LKOPF;

// One part of an id below the first: its number, the record position of
// the element whose id ends here and the list of the next parts.
struct LISTE {
  long id = 0;
  long offset = 0;
  std::unique_ptr<LKOPF> son;

  LISTE(long i, long o) : id(i), offset(o) {}
  long get_id() const { return id; }
  long get_offset() const { return offset; }
  LKOPF* get_son_list() const { return son.get(); }
};

// The list of one id level, ascending by number; equal numbers keep the
// order of registration. The cursor serves the son iteration.
class LKOPF {
 public:
  // Registers the rest of an id text under the latest node of each parent
  // part; the node, or null when nothing was stored (no number, or a parent
  // part that is not registered).
  LISTE* insert(const char* text, long offset);
  // The first node of the number (the cursor stays on it), or null.
  LISTE* search(long id);
  // The first node of the rest of an id text, or null.
  LISTE* search(const char* text);
  // The node of the rest of an id text registered with that offset, or null.
  LISTE* search(const char* text, long offset);
  void set_top() { cursor_ = knoten_.begin(); }
  // The offset at the cursor, the cursor moved on; 0 at the end.
  long son();
  bool leer() const { return knoten_.empty(); }

 private:
  std::multimap<long, LISTE> knoten_;
  std::multimap<long, LISTE>::iterator cursor_ = knoten_.end();
};

class id_array {
 public:
  // One registration of a first number: the offset it was created with, the
  // record that registered the number itself (0 while only sub-elements
  // named it) and the list of the second numbers.
  struct KNOTEN {
    long offset = 0;
    long satz = 0;
    LKOPF list;
    // The node of the rest of an id text in the list, or null.
    LISTE* search_e(const char* rest) { return list.search(rest); }
  };

  // The latest registration of the number, made with the record position
  // when there is none.
  KNOTEN* insert(long number, long offset);
  // The first registration of the number, or null.
  KNOTEN* search(long number);
  // Registers an id with its record position. An existing first number
  // keeps its first position. False when nothing was stored.
  bool insert(const char* text, long offset);
  // Record position of a whole id (its first registration); 0 when any
  // part is missing.
  long search(const char* text);
  // Starts the son iteration of an id (its next level, ascending): of the
  // registration of the record at `offset`, else of the first.
  void inison(const char* text, long offset = 0);
  // Next son's record position; 0 when none is left.
  long son();
  // Forgets everything (end of the run).
  void leeren();
  bool leer() const { return baum_.empty(); }

 private:
  std::multimap<long, KNOTEN> baum_;
  // The list the son iteration walks.
  LKOPF* sohn_kopf = nullptr;
};

// The index of the run.
extern id_array glob_id_array;

// First number of an id text (0: no id) and the rest after a separator
// (null when the id ends after the number).
long hse_id_teil(const char* text, const char** rest);
