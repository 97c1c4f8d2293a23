// A small tree that groups element numbers by colour and writes them as
// macro lines, one per colour in ascending order.
#pragma once

#include <memory>
#include <ostream>

class ELIST {
 public:
  explicit ELIST(long element = 0) : element_(element) {}
  ELIST* get_next() const { return next_; }
  void set_next(ELIST* next) { next_ = next; }
  long element() const { return element_; }
  void output_anf(std::ostream& out) const;   // ",{E" and the number
  void output_rest(std::ostream& out) const;  // ",E" and the number

 private:
  long element_;
  ELIST* next_ = nullptr;
};

// A list head owning its elements.
class KOPF {
 public:
  KOPF() = default;
  ~KOPF();
  KOPF(const KOPF&) = delete;
  KOPF& operator=(const KOPF&) = delete;
  void append(ELIST* element);  // takes ownership
  void output(std::ostream& out) const;
  ELIST* first() const { return first_; }

 private:
  ELIST* cursor_ = nullptr;
  ELIST* first_ = nullptr;
  ELIST* last_ = nullptr;
};

class FRB_BAUM {
 public:
  FRB_BAUM(int colour, ELIST* element);  // takes ownership of the element
  int insert(int colour, ELIST* element);
  void output(std::ostream& out) const;

 private:
  KOPF kopf_;
  int colour_;
  std::unique_ptr<FRB_BAUM> smaller_;
  std::unique_ptr<FRB_BAUM> greater_;
};
