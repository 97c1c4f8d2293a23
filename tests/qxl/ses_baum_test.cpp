// The point tree against a plain unbalanced tree searched node by node:
// the same element numbers for every insertion and search, on positions
// that often lie within the tolerance of earlier ones, in several worlds,
// with free nodes (element or world 0) taken over later.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "qxl/ses_baum.h"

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

}  // namespace
