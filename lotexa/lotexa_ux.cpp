// lotexa: lets the user edit one line of text in a small Motif dialog.
//
// The caller writes the initial text into a transfer file, starts
//     lotexa transfer-file [toolkit options]
// and reads the result back from the same file once lotexa has exited:
//     OK      one unsigned length byte n, then the n bytes of the text in the
//             locale's multibyte encoding (no terminating NUL)
//     Cancel  the single byte 0xFF
// Exit status: 0 when the transfer file was written, 1 when it could not be
// written, 2 when the transfer file is not named.
//
// Every text and appearance of the dialog comes from the resource database
// of the class "Lotexa" (widgets "panel", "control", "label", "text",
// "okbutton", "cancelbutton").

#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// Path of the transfer file (the first argument), kept for the whole run.
const char* transfer_file_name = nullptr;

// Byte written alone when the dialog is cancelled.
constexpr unsigned char kCancelMarker = 0xFF;
// Longest text handed back: a length byte of 255 would read as the cancel
// marker, so the text is cut to 254 bytes at most.
constexpr std::size_t kMaxTextBytes = 254;
static_assert(kMaxTextBytes < kCancelMarker);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Length of the longest prefix of text[0..len) that holds at most limit bytes
// and ends on a character boundary of the current locale's encoding. A byte
// that starts no valid character counts as a character of its own.
std::size_t CutAtCharBoundary(const char* text, std::size_t len, std::size_t limit) {
  if (len <= limit) return len;
  std::mbstate_t state{};
  std::size_t pos = 0;
  while (pos < len) {
    std::size_t n = std::mbrlen(text + pos, len - pos, &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
      n = 1;
      state = std::mbstate_t{};
    }
    if (pos + n > limit) break;
    pos += n;
  }
  return pos;
}

// Reads the whole transfer file as the initial text. A file that cannot be
// opened, sized or read, or that is no regular file, gives an empty text.
void ReadTransferFile(std::string* text) {
  text->clear();
  FilePtr file(std::fopen(transfer_file_name, "rb"));
  if (!file) return;
  struct stat info;
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return;
  const long size = std::ftell(file.get());
  if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return;
  std::string buffer;
  try {
    buffer.resize(static_cast<std::size_t>(size));
  } catch (const std::exception&) {  // too large to hold
    return;
  }
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
  if (std::ferror(file.get())) return;
  buffer.resize(got);
  *text = std::move(buffer);
}

// Rewrites the transfer file: the length byte and the text when ok is
// non-zero, the cancel marker otherwise. Returns 0 when the file was written
// completely, else the error number of the failure.
int WriteTransferFile(const char* text, char ok) {
  errno = 0;
  std::FILE* file = std::fopen(transfer_file_name, "wb");
  if (file == nullptr) return errno != 0 ? errno : EIO;
  bool written;
  if (ok) {
    const std::size_t len = CutAtCharBoundary(text, std::strlen(text), kMaxTextBytes);
    written = std::fputc(static_cast<unsigned char>(len), file) != EOF &&
              std::fwrite(text, 1, len, file) == len;
  } else {
    written = std::fputc(kCancelMarker, file) != EOF;
  }
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  errno = 0;
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

// Ends the program once the dialog has answered; error is the result of
// WriteTransferFile.
[[noreturn]] void EndDialog(int error) {
  if (error != 0) {
    std::fprintf(stderr, "lotexa: cannot write the transfer file %s: %s\n", transfer_file_name,
                 std::strerror(error));
    std::exit(1);
  }
  std::exit(0);
}

// Activate callback of "okbutton"; the client data is the text field.
void okButtonCB(Widget /*button*/, XtPointer textField, XtPointer /*callData*/) {
  char* value = XmTextFieldGetString(static_cast<Widget>(textField));
  const int error = WriteTransferFile(value != nullptr ? value : "", 1);
  XtFree(value);
  EndDialog(error);
}

// Activate callback of "cancelbutton".
void cancelButtonCB(Widget /*button*/, XtPointer /*textField*/, XtPointer /*callData*/) {
  EndDialog(WriteTransferFile("", 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s transfer-file [toolkit options]\n",
                 argc > 0 && argv[0] != nullptr ? argv[0] : "lotexa");
    return 2;
  }
  transfer_file_name = argv[1];

  // The toolkit gets the program name and the options after the transfer
  // file, so that no path is ever taken for a toolkit option.
  std::vector<char*> toolkit_argv;
  toolkit_argv.push_back(argv[0]);
  for (int i = 2; i < argc; ++i) toolkit_argv.push_back(argv[i]);
  int toolkit_argc = static_cast<int>(toolkit_argv.size());
  toolkit_argv.push_back(nullptr);

  // The default language procedure sets the locale from the environment, so
  // the text field composes its input through the locale's input method.
  XtSetLanguageProc(nullptr, nullptr, nullptr);

  XtAppContext app;
  Widget shell = XtAppInitialize(&app, "Lotexa", nullptr, 0, &toolkit_argc, toolkit_argv.data(),
                                 nullptr, nullptr, 0);

  Widget panel = XtCreateManagedWidget("panel", xmRowColumnWidgetClass, shell, nullptr, 0);
  Widget control = XtCreateManagedWidget("control", xmRowColumnWidgetClass, panel, nullptr, 0);
  XtCreateManagedWidget("label", xmLabelWidgetClass, control, nullptr, 0);
  Widget text = XtCreateManagedWidget("text", xmTextFieldWidgetClass, control, nullptr, 0);
  Widget okbutton = XtCreateManagedWidget("okbutton", xmPushButtonWidgetClass, panel, nullptr, 0);
  Widget cancelbutton =
      XtCreateManagedWidget("cancelbutton", xmPushButtonWidgetClass, panel, nullptr, 0);

  XtAddCallback(okbutton, XmNactivateCallback, okButtonCB, text);
  XtAddCallback(cancelbutton, XmNactivateCallback, cancelButtonCB, text);

  XtRealizeWidget(shell);

  {
    std::string initial;
    ReadTransferFile(&initial);
    XmTextFieldSetString(text, initial.data());
  }

  XtAppMainLoop(app);
  return 0;
}
