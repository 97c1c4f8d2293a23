#include "driver/regexp.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace rgx {

std::string igs_RegexpError;

namespace {

// Program layout: the check byte, then nodes of an opcode, a 16-bit offset
// to the next node of the chain (high byte first; backwards for BACK; 0 for
// none) and an operand (a NUL-terminated string for EXACTLY, ANYOF and
// ANYBUT; the operand's nodes for BRANCH, STAR and PLUS).
constexpr unsigned char kMagic = 156;
enum Opcode : unsigned char {
  END = 0,
  BOL = 1,
  EOL = 2,
  ANY = 3,
  ANYOF = 4,
  ANYBUT = 5,
  BRANCH = 6,
  BACK = 7,
  EXACTLY = 8,
  NOTHING = 9,
  STAR = 10,
  PLUS = 11,
  OPEN = 20,   // OPEN + n, n = 1..9
  CLOSE = 30,  // CLOSE + n
};
constexpr int kGroupLimit = 10;  // group numbers 1..9
constexpr long kProgramLimit = 32767;
// Nesting of the backtracking matcher; a search that goes deeper gives up
// (no match) instead of exhausting the stack.
constexpr int kDepthLimit = 10000;
constexpr const char* kMeta = "^$.[()|?+*\\";

// Flags of a parsed part.
constexpr int kWorst = 0;     // may match the empty text
constexpr int kHasWidth = 1;  // cannot match the empty text
constexpr int kSimple = 2;    // matches exactly one character
constexpr int kSpStart = 4;   // starts with a repetition

using ErrorFn = void (*)(const char*);

struct CompileFailure {
  const char* message;
};

bool is_repeat(char c) { return c == '*' || c == '+' || c == '?'; }

int next_node(const unsigned char* prog, int node) {
  int offset = (prog[node + 1] << 8) | prog[node + 2];
  if (offset == 0) return 0;
  return prog[node] == BACK ? node - offset : node + offset;
}

// One pass of the compiler over the pattern: the sizing pass (no code
// buffer) counts the bytes, the writing pass emits the nodes.
class Compiler {
 public:
  Compiler(const char* pattern, unsigned char* code, long capacity)
      : parse_(pattern), code_(code), capacity_(capacity) {
    emit(kMagic);
  }

  int compile(int& flags) { return expression(false, flags); }
  long size() const { return code_ ? pos_ : size_; }

 private:
  static constexpr int kDummy = 1;  // node position handed out while sizing

  void emit(int byte) {
    if (!code_) {
      ++size_;
      return;
    }
    if (pos_ >= capacity_) throw CompileFailure{"internal disaster"};
    code_[pos_++] = static_cast<unsigned char>(byte);
  }

  int node(int op) {
    if (!code_) {
      size_ += 3;
      return kDummy;
    }
    int at = static_cast<int>(pos_);
    emit(op);
    emit(0);
    emit(0);
    return at;
  }

  // Puts a node in front of the operand that starts at position at.
  void insert(int op, int at) {
    if (!code_) {
      size_ += 3;
      return;
    }
    if (pos_ + 3 > capacity_) throw CompileFailure{"internal disaster"};
    std::memmove(code_ + at + 3, code_ + at, static_cast<size_t>(pos_ - at));
    code_[at] = static_cast<unsigned char>(op);
    code_[at + 1] = code_[at + 2] = 0;
    pos_ += 3;
  }

  // Points the last node of the chain that starts at p to val.
  void tail(int p, int val) {
    if (!code_) return;
    int scan = p;
    for (int t; (t = next_node(code_, scan)) != 0;) scan = t;
    int offset = code_[scan] == BACK ? scan - val : val - scan;
    code_[scan + 1] = static_cast<unsigned char>((offset >> 8) & 0xFF);
    code_[scan + 2] = static_cast<unsigned char>(offset & 0xFF);
  }

  // tail on the operand of a BRANCH; nothing for any other node.
  void operand_tail(int p, int val) {
    if (!code_ || p == 0 || code_[p] != BRANCH) return;
    tail(p + 3, val);
  }

  // expression: branch ( "|" branch )*, closed by END or CLOSE n.
  int expression(bool paren, int& flags) {
    flags = kHasWidth;
    int group = 0;
    int ret = 0;
    if (paren) {
      if (groups_ >= kGroupLimit) throw CompileFailure{"too many ()"};
      group = groups_++;
      ret = node(OPEN + group);
    }
    for (bool first = true;; first = false) {
      if (!first) ++parse_;  // the "|"
      int branch_flags;
      int br = branch(branch_flags);
      if (ret)
        tail(ret, br);
      else
        ret = br;
      if (!(branch_flags & kHasWidth)) flags &= ~kHasWidth;
      flags |= branch_flags & kSpStart;
      if (*parse_ != '|') break;
    }
    int ender = node(paren ? CLOSE + group : END);
    tail(ret, ender);
    if (code_)
      for (int br = ret; br != 0; br = next_node(code_, br)) operand_tail(br, ender);
    if (paren) {
      if (*parse_ != ')') throw CompileFailure{"unmatched ()"};
      ++parse_;
    } else if (*parse_ != '\0') {
      throw CompileFailure{*parse_ == ')' ? "unmatched ()" : "junk on end"};
    }
    return ret;
  }

  // branch: a sequence of pieces (NOTHING when empty).
  int branch(int& flags) {
    flags = kWorst;
    int ret = node(BRANCH);
    int chain = 0;
    while (*parse_ != '\0' && *parse_ != '|' && *parse_ != ')') {
      int piece_flags;
      int latest = piece(piece_flags);
      flags |= piece_flags & kHasWidth;
      if (chain == 0)
        flags |= piece_flags & kSpStart;
      else
        tail(chain, latest);
      chain = latest;
    }
    if (chain == 0) node(NOTHING);
    return ret;
  }

  // piece: an atom with an optional "*", "+" or "?".
  int piece(int& flags) {
    int atom_flags;
    int ret = atom(atom_flags);
    char op = *parse_;
    if (!is_repeat(op)) {
      flags = atom_flags;
      return ret;
    }
    if (!(atom_flags & kHasWidth) && op != '?') throw CompileFailure{"*+ operand could be empty"};
    flags = op != '+' ? (kWorst | kSpStart) : (kWorst | kHasWidth);
    if (op == '*' && (atom_flags & kSimple)) {
      insert(STAR, ret);
    } else if (op == '*') {
      // A loop: BRANCH(atom, BACK to the BRANCH) or BRANCH(NOTHING).
      insert(BRANCH, ret);
      operand_tail(ret, node(BACK));
      operand_tail(ret, ret);
      tail(ret, node(BRANCH));
      tail(ret, node(NOTHING));
    } else if (op == '+' && (atom_flags & kSimple)) {
      insert(PLUS, ret);
    } else if (op == '+') {
      // The atom, then BRANCH(BACK to the atom) or BRANCH(NOTHING).
      int next = node(BRANCH);
      tail(ret, next);
      tail(node(BACK), ret);
      tail(next, node(BRANCH));
      tail(ret, node(NOTHING));
    } else {
      // "?": BRANCH(atom) or BRANCH(NOTHING).
      insert(BRANCH, ret);
      tail(ret, node(BRANCH));
      int next = node(NOTHING);
      tail(ret, next);
      operand_tail(ret, next);
    }
    ++parse_;
    if (is_repeat(*parse_)) throw CompileFailure{"nested *?+"};
    return ret;
  }

  int atom(int& flags) {
    flags = kWorst;
    int ret = 0;
    char c = *parse_++;
    switch (c) {
      case '^':
        ret = node(BOL);
        break;
      case '$':
        ret = node(EOL);
        break;
      case '.':
        ret = node(ANY);
        flags |= kHasWidth | kSimple;
        break;
      case '[':
        ret = bracket_class();
        flags |= kHasWidth | kSimple;
        break;
      case '(': {
        int group_flags;
        ret = expression(true, group_flags);
        flags |= group_flags & (kHasWidth | kSpStart);
        break;
      }
      case '\0':
      case '|':
      case ')':
        throw CompileFailure{"internal urp"};
      case '?':
      case '+':
      case '*':
        throw CompileFailure{"?+* follows nothing"};
      case '\\':
        if (*parse_ == '\0') throw CompileFailure{"trailing \\"};
        ret = node(EXACTLY);
        emit(static_cast<unsigned char>(*parse_++));
        emit('\0');
        flags |= kHasWidth | kSimple;
        break;
      default: {
        --parse_;
        size_t len = std::strcspn(parse_, kMeta);
        if (len == 0) throw CompileFailure{"internal disaster"};
        // Before a repetition the last character stands alone.
        if (len > 1 && is_repeat(parse_[len])) --len;
        flags |= kHasWidth;
        if (len == 1) flags |= kSimple;
        ret = node(EXACTLY);
        while (len--) emit(static_cast<unsigned char>(*parse_++));
        emit('\0');
        break;
      }
    }
    return ret;
  }

  // "[" seen: members up to "]", with "^" negation and ranges x-y.
  int bracket_class() {
    int ret;
    if (*parse_ == '^') {
      ret = node(ANYBUT);
      ++parse_;
    } else {
      ret = node(ANYOF);
    }
    if (*parse_ == ']' || *parse_ == '-') emit(static_cast<unsigned char>(*parse_++));
    while (*parse_ != '\0' && *parse_ != ']') {
      if (*parse_ != '-') {
        emit(static_cast<unsigned char>(*parse_++));
        continue;
      }
      ++parse_;
      if (*parse_ == ']' || *parse_ == '\0') {
        emit('-');
        continue;
      }
      int from = static_cast<unsigned char>(parse_[-2]) + 1;  // the start is already a member
      int to = static_cast<unsigned char>(*parse_);
      if (from > to + 1) throw CompileFailure{"invalid [] range"};
      for (; from <= to; ++from) emit(from);
      ++parse_;
    }
    emit('\0');
    if (*parse_ != ']') throw CompileFailure{"unmatched []"};
    ++parse_;
    return ret;
  }

  const char* parse_;
  unsigned char* code_;
  long capacity_;
  long pos_ = 0;
  long size_ = 0;
  int groups_ = 1;
};

template <int N>
std::unique_ptr<BasicRegexp<N>> compile(const char* pattern, ErrorFn error) {
  if (pattern == nullptr) {
    error("NULL argument");
    return nullptr;
  }
  try {
    int flags = 0;
    Compiler sizing(pattern, nullptr, 0);
    sizing.compile(flags);
    long size = sizing.size();
    if (size >= kProgramLimit) {
      error("regexp too big");
      return nullptr;
    }
    auto r = std::make_unique<BasicRegexp<N>>();
    r->program.assign(static_cast<size_t>(size), 0);
    Compiler writer(pattern, r->program.data(), size);
    writer.compile(flags);

    const unsigned char* prog = r->program.data();
    int scan = 1;  // the first BRANCH
    if (prog[next_node(prog, scan)] == END) {  // a single alternative
      scan += 3;
      if (prog[scan] == EXACTLY)
        r->first = static_cast<char>(prog[scan + 3]);
      else if (prog[scan] == BOL)
        r->anchored = 1;
      if (flags & kSpStart) {
        // The longest literal of the sequence (the last of equal length).
        size_t longest = 0;
        for (; scan != 0; scan = next_node(prog, scan)) {
          if (prog[scan] != EXACTLY) continue;
          size_t len = std::strlen(reinterpret_cast<const char*>(prog + scan + 3));
          if (len >= longest) {
            longest = len;
            r->must_offset = scan + 3;
            r->must_length = static_cast<int>(len);
          }
        }
      }
    }
    return r;
  } catch (const CompileFailure& failure) {
    error(failure.message);
  } catch (const std::bad_alloc&) {
    error("out of space");
  }
  return nullptr;
}

// The backtracking matcher over one record's program.
class Matcher {
 public:
  Matcher(const unsigned char* prog, const char* bol, const char** startp, const char** endp, int pointers,
          ErrorFn error)
      : prog_(prog), bol_(bol), startp_(startp), endp_(endp), pointers_(pointers), error_(error) {}

  // Set when a match nested too deeply: the whole search gives up.
  bool aborted() const { return aborted_; }

  bool try_at(const char* s) {
    input_ = s;
    for (int i = 0; i < pointers_; ++i) startp_[i] = endp_[i] = nullptr;
    depth_ = 0;
    if (!match(1)) return false;
    startp_[0] = s;
    endp_[0] = input_;
    return true;
  }

 private:
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  };

  const char* operand(int node) const { return reinterpret_cast<const char*>(prog_ + node + 3); }

  bool match(int scan) {
    DepthGuard guard(depth_);
    if (aborted_) return false;
    if (depth_ > kDepthLimit) {
      error_("match nested too deeply");
      aborted_ = true;
      return false;
    }
    while (scan != 0) {
      int next = next_node(prog_, scan);
      unsigned char op = prog_[scan];
      const char* opnd = operand(scan);
      switch (op) {
        case BOL:
          if (input_ != bol_) return false;
          break;
        case EOL:
          if (*input_ != '\0') return false;
          break;
        case ANY:
          if (*input_ == '\0') return false;
          ++input_;
          break;
        case EXACTLY: {
          if (*opnd != *input_) return false;
          size_t len = std::strlen(opnd);
          if (len > 1 && std::strncmp(opnd, input_, len) != 0) return false;
          input_ += len;
          break;
        }
        case ANYOF:
          if (*input_ == '\0' || std::strchr(opnd, *input_) == nullptr) return false;
          ++input_;
          break;
        case ANYBUT:
          if (*input_ == '\0' || std::strchr(opnd, *input_) != nullptr) return false;
          ++input_;
          break;
        case NOTHING:
        case BACK:
          break;
        case BRANCH:
          if (prog_[next] != BRANCH) {
            next = scan + 3;  // a single alternative: no backtracking point
            break;
          }
          do {
            const char* save = input_;
            if (match(scan + 3)) return true;
            input_ = save;
            scan = next_node(prog_, scan);
          } while (scan != 0 && prog_[scan] == BRANCH);
          return false;
        case STAR:
        case PLUS: {
          // Greedy: the longest run first, then one character less each time;
          // before a literal only positions in front of its first character.
          char next_char = prog_[next] == EXACTLY ? static_cast<char>(prog_[next + 3]) : '\0';
          int min = op == STAR ? 0 : 1;
          const char* save = input_;
          int count = repeat(scan + 3);
          while (count >= min) {
            if ((next_char == '\0' || *input_ == next_char) && match(next)) return true;
            --count;
            input_ = save + count;
          }
          return false;
        }
        case END:
          return true;
        default:
          if (op > OPEN && op < OPEN + kGroupLimit) {
            int n = op - OPEN;
            const char* save = input_;
            if (!match(next)) return false;
            if (startp_[n] == nullptr) startp_[n] = save;
            return true;
          }
          if (op > CLOSE && op < CLOSE + kGroupLimit) {
            int n = op - CLOSE;
            const char* save = input_;
            if (!match(next)) return false;
            if (endp_[n] == nullptr) endp_[n] = save;
            return true;
          }
          error_("memory corruption");
          return false;
      }
      scan = next;
    }
    error_("corrupted pointers");
    return false;
  }

  // How many characters from the input on the single-character node covers;
  // the input moves behind them.
  int repeat(int node) {
    const char* scan = input_;
    const char* opnd = operand(node);
    switch (prog_[node]) {
      case ANY:
        scan += std::strlen(scan);
        break;
      case EXACTLY:
        while (*scan != '\0' && *opnd == *scan) ++scan;
        break;
      case ANYOF:
        while (*scan != '\0' && std::strchr(opnd, *scan) != nullptr) ++scan;
        break;
      case ANYBUT:
        while (*scan != '\0' && std::strchr(opnd, *scan) == nullptr) ++scan;
        break;
      default:
        error_("internal foulup");
        break;
    }
    int count = static_cast<int>(scan - input_);
    input_ = scan;
    return count;
  }

  const unsigned char* prog_;
  const char* bol_;
  const char** startp_;
  const char** endp_;
  int pointers_;
  ErrorFn error_;
  const char* input_ = nullptr;
  int depth_ = 0;
  bool aborted_ = false;
};

template <int N>
int execute(BasicRegexp<N>* r, const char* text, const char* bol, ErrorFn error) {
  if (r == nullptr || text == nullptr) {
    error("NULL parameter");
    return 0;
  }
  if (r->program.empty() || r->program[0] != kMagic) {
    error("corrupted program");
    return 0;
  }
  const char* must = r->must();
  if (must != nullptr && std::strstr(text, must) == nullptr) return 0;
  Matcher m(r->program.data(), bol, r->startp, r->endp, N, error);
  if (r->anchored) return m.try_at(text) ? 1 : 0;
  if (r->first != '\0') {
    for (const char* s = text; (s = std::strchr(s, r->first)) != nullptr && !m.aborted(); ++s)
      if (m.try_at(s)) return 1;
    return 0;
  }
  const char* s = text;
  do {
    if (m.try_at(s)) return 1;
  } while (*s++ != '\0' && !m.aborted());
  return 0;
}

}  // namespace

std::unique_ptr<igs_Regexp> igs_RegComp(const char* pattern) { return compile<50>(pattern, igs_RegError); }

int igs_RegExec(igs_Regexp* expression, const char* text, const char* bol) {
  return execute(expression, text, bol, igs_RegError);
}

void igs_RegError(const char* message) { igs_RegexpError = message ? message : ""; }

std::unique_ptr<trc_Regexp> regcomp(const char* pattern) { return compile<10>(pattern, regerror); }

int regexec(trc_Regexp* expression, const char* text) { return execute(expression, text, text, regerror); }

void regerror(const char* message) { std::fprintf(stderr, "regerror: %s\n", message ? message : ""); }

}  // namespace rgx
