// Identifiers of the dialog resources and their controls. Plain macros: the
// resource compiler reads this header as well.
#pragma once

// Dialogs
#define IDD_PROGRAMINFO 101
#define IDI_PROGRAM 103
#define IDD_TIMEINFO 106
#define IDD_STATUSINFO 107
#define IDD_USAGE 109

// "Programinfo": the eight text places, top to bottom, and the icon.
#define IDC_INFO_NAME 1000
#define IDC_INFO_VERSION 1001
#define IDC_INFO_HOST 1002
#define IDC_INFO_AUTHOR 1003
#define IDC_INFO_ICON 1004
#define IDC_INFO_DATE 1005
#define IDC_INFO_EXTRA1 1006
#define IDC_INFO_EXTRA2 1007
#define IDC_INFO_EXTRA3 1008

// "Statusinfo"
#define IDC_STATUS_BAR 1007
#define IDC_STATUS_VALUE 1009
#define IDC_STATUS_PERCENT 1010
#define IDC_STATUS_LOWER 1011
#define IDC_STATUS_UPPER 1012

// "Timeinfo"
#define IDC_TIME_ELAPSED 1013
#define IDC_TIME_LOWER 1014
#define IDC_TIME_BAR 1015
#define IDC_TIME_UPPER 1016
#define IDC_TIME_UNIT 1022

// "Usage"
#define IDC_USAGE_NAME 1011
#define IDC_USAGE_LIST 1024
