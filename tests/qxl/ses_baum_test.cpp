// The point tree against a plain unbalanced tree searched node by node:
// the same element numbers for every insertion and search, on positions
// that often lie within the tolerance of earlier ones, in several worlds,
// with free nodes (element or world 0) taken over later.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "qxl/ses_baum.h"
#include "qxl/ses_stream.h"

namespace {

// The plain tree: every step reads the node.
class PlainTree {
 public:
  long insert(double x, double y, long world, long elem, double t) {
    if (nodes_.empty()) nodes_.push_back({});
    std::size_t i = 0;
    for (;;) {
      Node& k = nodes_[i];
      if (k.elem == 0 || k.world == 0) {
        k = {x, y, static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem), k.left, k.right};
        return 0;
      }
      const int r = dir(k, x, y, world, t);
      if (r == 0) return k.elem;
      const std::int32_t next = r < 0 ? k.left : k.right;
      if (next < 0) {
        const auto n = static_cast<std::int32_t>(nodes_.size());
        nodes_.push_back({x, y, static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem), -1, -1});
        (r < 0 ? nodes_[i].left : nodes_[i].right) = n;
        return 0;
      }
      i = static_cast<std::size_t>(next);
    }
  }
  long find(double x, double y, long world, double t) const {
    std::int32_t i = nodes_.empty() ? -1 : 0;
    while (i >= 0) {
      const Node& k = nodes_[static_cast<std::size_t>(i)];
      if (k.elem == 0 || k.world == 0) return 0;
      const int r = dir(k, x, y, world, t);
      if (r == 0) return k.elem;
      i = r < 0 ? k.left : k.right;
    }
    return 0;
  }

 private:
  struct Node {
    double x = 0, y = 0;
    std::int32_t world = 0, elem = 0, left = -1, right = -1;
  };
  static int dir(const Node& k, double x, double y, long world, double t) {
    if (x > k.x + t) return 1;
    if (x < k.x - t) return -1;
    if (y > k.y + t) return 1;
    if (y < k.y - t) return -1;
    if (world > k.world) return 1;
    if (world < k.world) return -1;
    return 0;
  }
  std::vector<Node> nodes_;
};

TEST(PointTree, SameMatchesAsThePlainTree) {
  for (const double t : {0.0, 0.01, 0.5}) {
    SCOPED_TRACE(t);
    pkt_baum tree;
    tree.set_toleranz(t);
    PlainTree plain;
    std::uint64_t s = 42;
    auto next = [&s] {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<std::uint32_t>(s >> 33);
    };
    for (long n = 1; n <= 20000; ++n) {
      // Coarse positions, so that many lie on or near earlier ones; x
      // often equal, so that y and the world decide.
      const double x = static_cast<double>(next() % 200) / 4.0 + (next() % 3) * 0.004;
      const double y = static_cast<double>(next() % 50) / 2.0;
      const long world = static_cast<long>(next() % 3);  // 0: a free node
      const long elem = (next() % 17 == 0) ? 0 : n;     // 0: a free node
      if (next() % 4 == 0) {
        ASSERT_EQ(tree.find(x, y, world), plain.find(x, y, world, t)) << n;
      } else {
        ASSERT_EQ(tree.insert(x, y, world, elem), plain.insert(x, y, world, elem, t)) << n;
      }
    }
    EXPECT_EQ(tree.find(NAN, 1.0, 1), plain.find(NAN, 1.0, 1, t));
    EXPECT_EQ(tree.insert(NAN, 2.0, 1, 99999), plain.insert(NAN, 2.0, 1, 99999, t));
  }
}

// The point tree beside the plain tree: every step asked of both.
struct BothTrees {
  pkt_baum tree;
  PlainTree plain;
  double t = 0.0;
  // A search, or the insertion of element n; the answers compared.
  void step(bool search, double x, double y, long world, long n) {
    if (search)
      ASSERT_EQ(tree.find(x, y, world), plain.find(x, y, world, t)) << n;
    else
      ASSERT_EQ(tree.insert(x, y, world, n), plain.insert(x, y, world, n, t)) << n;
  }
  // The index answered to the end, with trees of wide chains or without.
  void index_answered(bool wide_chains) const {
    ASSERT_FALSE(tree.tree_built());
    EXPECT_EQ(tree.index()->chain_trees() > 0, wide_chains);
  }
};

std::uint32_t next_random(std::uint64_t& s) {
  s = s * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<std::uint32_t>(s >> 33);
}

// Drawings as they come: positions on a grid, some of them repeated with a
// small error (as points computed from arcs are), in several worlds, with
// searches between. Every answer agrees with the plain tree; positions
// chained within the tolerance over more than the tolerance are answered by
// trees of their chains, all others without any tree.
TEST(PointTree, IndexAnswersAsTheTreeWould) {
  struct Case {
    const char* name;
    double t;
    double near;      // error of a repeated position, in tolerances
    int repeat;       // one position in `repeat` is an earlier one repeated
    int columns;      // distinct x on the grid (few: positions crowd a strip)
    int worlds;
    bool wide_chains;  // whether chains wider than the tolerance occur
  };
  const Case cases[] = {
      {"exact repeats", 0.0001, 0.0, 3, 20000, 3, false},
      {"repeats within the tolerance", 0.0001, 0.45, 3, 20000, 1, false},
      {"repeats within the tolerance, three worlds", 0.0001, 0.45, 3, 20000, 3, false},
      {"no tolerance", 0.0, 0.0, 3, 20000, 3, false},
      {"repeats around the tolerance", 0.0001, 1.6, 2, 20000, 2, true},
      {"crowded columns", 0.0001, 0.45, 3, 4, 1, false},
      {"crowded columns, repeats around the tolerance", 0.0001, 1.6, 3, 4, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BothTrees both;
    // As the writer starts: the origin at tolerance 0, then the tolerance.
    ASSERT_NO_FATAL_FAILURE(both.step(false, 0.0, 0.0, 1, 1));
    ASSERT_EQ(both.tree.set_toleranz(c.t), 1);
    both.t = c.t;
    std::uint64_t s = 11;
    auto error = [&] { return (static_cast<double>(next_random(s) % 2001) / 1000.0 - 1.0) * c.near * c.t; };
    std::vector<std::pair<double, double>> seen;
    for (long n = 2; n <= 30000; ++n) {
      double x, y;
      if (!seen.empty() && next_random(s) % static_cast<std::uint32_t>(c.repeat) == 0) {
        const auto& p = seen[next_random(s) % seen.size()];
        x = p.first + error();
        y = p.second + error();
      } else {
        x = (static_cast<double>(next_random(s) % static_cast<std::uint32_t>(c.columns)) - c.columns / 2.0) / 100.0;
        y = (static_cast<double>(next_random(s) % 3000) - 1500.0) / 100.0;
        seen.emplace_back(x, y);
      }
      const long world = 1 + static_cast<long>(next_random(s) % static_cast<std::uint32_t>(c.worlds));
      ASSERT_NO_FATAL_FAILURE(both.step(next_random(s) % 4 == 0, x, y, world, n));
    }
    both.index_answered(c.wide_chains);
  }
}

// Sets that shape the plain tree badly or crowd the tolerance: every answer
// agrees with the plain tree read node by node.
TEST(PointTree, AdversarialSetsAnswerAsTheTree) {
  struct Case {
    const char* name;
    double t;
    // The n-th position (the random numbers for variety).
    double (*x)(long n, std::uint32_t r);
    double (*y)(long n, std::uint32_t r);
    bool wide_chains;
  };
  const Case cases[] = {
      {"sorted by x", 0.001, [](long n, std::uint32_t) { return n * 0.01; },
       [](long, std::uint32_t r) { return (r % 5) * 0.01; }, false},
      {"sorted, a chain within the tolerance", 0.001, [](long n, std::uint32_t) { return n * 0.0009; },
       [](long, std::uint32_t r) { return (r % 7) * 0.0009; }, true},
      {"equal x, y sorted", 0.001, [](long, std::uint32_t) { return 0.5; },
       [](long n, std::uint32_t) { return n * 0.01; }, false},
      {"equal x, y crowded", 0.001, [](long, std::uint32_t) { return 0.5; },
       [](long, std::uint32_t r) { return (r % 2000) * 0.0006; }, true},
      {"clusters within the tolerance", 0.001,
       [](long, std::uint32_t r) { return (r % 20) * 0.1 + (r / 20 % 3) * 0.0004; },
       [](long, std::uint32_t r) { return (r / 60 % 20) * 0.1 + (r / 1200 % 3) * 0.0004; }, false},
      {"clusters around the tolerance", 0.001,
       [](long, std::uint32_t r) { return (r % 10) * 0.1 + (r / 10 % 9) * 0.00037; },
       [](long, std::uint32_t r) { return (r / 90 % 10) * 0.1 + (r / 900 % 9) * 0.00037; }, true},
      {"one square of three tolerances", 0.001, [](long, std::uint32_t r) { return (r % 1001) * 3e-6; },
       [](long, std::uint32_t r) { return (r / 1001 % 1001) * 3e-6; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BothTrees both;
    ASSERT_EQ(both.tree.set_toleranz(c.t), 1);
    both.t = c.t;
    std::uint64_t s = 3;
    for (long n = 1; n <= 6000; ++n) {
      const std::uint32_t r = next_random(s);
      const long world = 1 + static_cast<long>(next_random(s) % 3);
      ASSERT_NO_FATAL_FAILURE(both.step(next_random(s) % 4 == 0, c.x(n, r), c.y(n, r), world, n));
    }
    both.index_answered(c.wide_chains);
  }
}

// The work does not follow the plain tree's shape: sorted positions, which
// make the plain tree a list, and a drawing laid twice within the tolerance
// need no tree at all.
TEST(PointTree, SortedAndOverlaidDrawingsNeedNoTree) {
  pkt_baum tree;
  ASSERT_EQ(tree.set_toleranz(0.0001), 1);
  long elem = 1;
  for (int layer = 0; layer < 2; ++layer)
    for (long n = 0; n < 200000; ++n) {
      const double x = static_cast<double>(n) * 0.5 + layer * 0.00004;
      const double y = static_cast<double>(n % 7) + layer * 0.00003;
      const long found = tree.insert(x, y, 1, ++elem);
      // The second layer meets the first one's positions.
      ASSERT_EQ(found, layer == 0 ? 0 : n + 2) << n;
    }
  EXPECT_FALSE(tree.tree_built());
  EXPECT_EQ(tree.index()->chain_tree_nodes(), 0u);
  EXPECT_EQ(tree.index()->size(), 200000u);
}

// Several positions within the tolerance of the one sought: the plain tree
// answers with the first of them on the walk, which depends on the order
// the positions came in, not always the earliest; the index gives that
// same answer. Z = (0, 0) sends (0.5, -2) left by y and (1.2, -2) right by
// x, so the walk of (1.2, -2) never meets (0.5, -2) once Z is the root.
TEST(PointTree, ShapeDecidesAmongNearPositions) {
  struct Position {
    double x, y;
    long world;
  };
  struct Case {
    const char* name;
    std::vector<Position> entered;  // elements 1, 2, ... in this order
    Position sought;
    long expected;  // the element the plain tree finds
  };
  const Position z{0.0, 0.0, 1}, a{0.5, -2.0, 1}, b{1.6, -2.5, 1};
  const Case cases[] = {
      {"the earliest near one off the walk", {z, a, b}, {1.2, -2.0, 1}, 3},
      {"the later near one entered first", {z, b, a}, {1.2, -2.0, 1}, 2},
      {"the earliest near one at the root", {a, z, b}, {1.2, -2.0, 1}, 1},
      {"near positions of another world", {z, a, b}, {1.2, -2.0, 2}, 0},
      {"three near ones, the middle on the walk", {z, a, b, {1.9, -1.2, 1}}, {1.3, -1.9, 1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool search : {true, false}) {
      BothTrees both;
      ASSERT_EQ(both.tree.set_toleranz(1.0), 1);
      both.t = 1.0;
      long n = 0;
      for (const Position& p : c.entered) ASSERT_NO_FATAL_FAILURE(both.step(false, p.x, p.y, p.world, ++n));
      const Position& q = c.sought;
      const long plain = search ? both.plain.find(q.x, q.y, q.world, 1.0) : both.plain.insert(q.x, q.y, q.world, n + 1, 1.0);
      const long ours = search ? both.tree.find(q.x, q.y, q.world) : both.tree.insert(q.x, q.y, q.world, n + 1);
      EXPECT_EQ(plain, c.expected);
      EXPECT_EQ(ours, c.expected) << (search ? "search" : "insertion");
      EXPECT_FALSE(both.tree.tree_built());
    }
  }
}

// Positions the index leaves to the tree, after some thousand it answered.
TEST(PointTree, TreeTakesOverMidway) {
  enum class Break { free_node, not_a_number, huge, near_search };
  for (const Break kind : {Break::free_node, Break::not_a_number, Break::huge, Break::near_search}) {
    SCOPED_TRACE(static_cast<int>(kind));
    pkt_baum tree;
    PlainTree plain;
    const double t = 0.0001;
    ASSERT_EQ(tree.set_toleranz(t), 1);
    std::uint64_t s = 5;
    for (long n = 1; n <= 8000; ++n) {
      double x = (static_cast<double>(next_random(s) % 500) - 250.0) / 100.0;
      double y = (static_cast<double>(next_random(s) % 500) - 250.0) / 100.0;
      long elem = n;
      bool search = next_random(s) % 4 == 0;
      if (n == 4000) {
        ASSERT_FALSE(tree.tree_built());
        switch (kind) {
          case Break::free_node: elem = 0, search = false; break;
          case Break::not_a_number: y = NAN; break;
          case Break::huge: x = 1e30; break;
          case Break::near_search: {
            // Two positions of one world within the tolerance of the search:
            // the index answers (a chain of its own).
            ASSERT_EQ(tree.insert(7.0, 7.0, 1, 90001), plain.insert(7.0, 7.0, 1, 90001, t));
            ASSERT_EQ(tree.insert(7.0 + 1.5 * t, 7.0, 1, 90002), plain.insert(7.0 + 1.5 * t, 7.0, 1, 90002, t));
            x = 7.0 + 0.75 * t, y = 7.0, search = true;
            break;
          }
        }
      }
      if (search) {
        ASSERT_EQ(tree.find(x, y, 1), plain.find(x, y, 1, t)) << n;
      } else {
        ASSERT_EQ(tree.insert(x, y, 1, elem), plain.insert(x, y, 1, elem, t)) << n;
      }
    }
    EXPECT_EQ(tree.tree_built(), kind != Break::near_search);
  }
}

// The tree emptied keeps its tolerance and answers as a new one.
TEST(PointTree, EmptiedTreeStartsAgain) {
  pkt_baum tree;
  ASSERT_EQ(tree.set_toleranz(0.001), 1);
  EXPECT_EQ(tree.insert(1.0, 2.0, 1, 5), 0);
  EXPECT_EQ(tree.insert(1.0005, 2.0, 1, 6), 5);  // within the tolerance
  EXPECT_EQ(tree.set_toleranz(0.5), 0);
  tree.leeren();
  EXPECT_EQ(tree.find(1.0, 2.0, 1), 0);
  EXPECT_EQ(tree.insert(1.0, 2.0, 1, 7), 0);
  EXPECT_EQ(tree.insert(1.0, 2.0, 1, 8), 7);
  EXPECT_EQ(tree.insert(1.0, 2.0009, 1, 9), 7);
  EXPECT_EQ(pkt_baum::get_toleranz(), 0.001);
}

// The length tree as the plain tree reads it node by node: the statements
// it writes and the numbers it returns.
class PlainLengths {
 public:
  long insert(double v, long k, double e, std::string& out) {
    const bool plus = v > 0;
    const double m = std::fabs(v);
    std::size_t i = 0;
    for (;;) {
      Node& n = nodes_[i];
      if (std::fabs(m - n.value) < e) {
        long& slot = plus ? n.plus : n.minus;
        if (slot) return slot;
        slot = k;
        write(n, plus, out);
        return 0;
      }
      const bool left = m < n.value;
      const std::int32_t next = left ? n.left : n.right;
      if (next < 0) {
        nodes_.push_back({m, plus ? k : 0, plus ? 0 : k, -1, -1});
        (left ? nodes_[i].left : nodes_[i].right) = static_cast<std::int32_t>(nodes_.size() - 1);
        write(nodes_.back(), plus, out);
        return 0;
      }
      i = static_cast<std::size_t>(next);
    }
  }

 private:
  struct Node {
    double value = 0;
    long plus = 0, minus = 0;
    std::int32_t left = -1, right = -1;
  };
  static void write(const Node& n, bool plus, std::string& out) {
    QxlStream s;
    s.open_memory();
    const long own = plus ? n.plus : n.minus, other = plus ? n.minus : n.plus;
    if (other)
      s << "L" << own << "=length_inverse(L" << other << ")\n";
    else
      s << "L" << own << "=DTCreateLengthAbsolute(" << (plus ? "" : "-") << n.value << ",\"\")\n";
    out += s.text();
  }
  std::vector<Node> nodes_{Node{}};
};

// Lengths sorted, crowded within the tolerance, around it, of both signs and
// under a tolerance changed on the way: the same numbers and statements as
// the plain tree.
TEST(LengthTree, AnswersAsThePlainTree) {
  struct Case {
    const char* name;
    double epsl;                          // the system tolerance (lengths: a hundredth of it)
    double (*value)(long n, std::uint32_t r);
  };
  const Case cases[] = {
      {"sorted", 0.0001, [](long n, std::uint32_t r) { return (r % 2 ? 1 : -1) * n * 0.25; }},
      {"repeated exactly", 0.0001, [](long, std::uint32_t r) { return (r % 3 ? 1.0 : -1.0) * (r / 3 % 400) * 0.5; }},
      {"crowded within the tolerance", 0.0001,
       [](long, std::uint32_t r) { return (r % 2 ? 1 : -1) * ((r / 2 % 300) * 0.01 + (r / 600 % 7) * 3e-7); }},
      {"chained around the tolerance", 0.0001,
       [](long, std::uint32_t r) { return (r % 2 ? 1 : -1) * ((r / 2 % 50) * 0.01 + (r / 100 % 40) * 7e-7); }},
      {"near zero", 0.0001, [](long, std::uint32_t r) { return ((r % 2001) - 1000.0) * 2e-9; }},
      {"no tolerance", 0.0, [](long, std::uint32_t r) { return (r % 2 ? 1 : -1) * (r / 2 % 500) * 0.125; }},
      {"beyond the strips", 0.0001, [](long n, std::uint32_t r) { return (r % 2 ? 1 : -1) * (n % 3 ? n : 1e200 * (r % 5)); }},
  };
  const double epsl = ALLG_SYST_EPSL;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    len_baum tree;
    PlainLengths plain;
    QxlStream out;
    out.open_memory();
    std::string expected;
    std::uint64_t s = 9;
    long k = 1;
    for (long n = 1; n <= 5000; ++n) {
      // The tolerance changes once on the way.
      ALLG_SYST_EPSL = n < 3000 ? c.epsl : c.epsl * 3;
      const double v = c.value(n, next_random(s));
      const long a = tree.insert(v, k, out), b = plain.insert(v, k, ALLG_SYST_EPSL / 100.0, expected);
      ASSERT_EQ(a, b) << n;
      if (a == 0) ++k;
    }
    EXPECT_EQ(out.text(), expected);
  }
  ALLG_SYST_EPSL = epsl;
}

}  // namespace

