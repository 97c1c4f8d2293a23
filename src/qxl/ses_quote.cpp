/*
 * Both helpers rely on fon150_str_erw for escaping; qxl_quoted adds the quotes afterwards.
 */
#include "qxl/ses_quote.h"

#include "igesmodel/fon_text.h"

std::string qxl_text(std::string_view text) { return fon150_str_erw(text); }

std::string qxl_quoted(std::string_view text) { return "\"" + qxl_text(text) + "\""; }
