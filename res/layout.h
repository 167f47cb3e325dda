// The windows' layouts in client pixels at 96 dpi, the one place for these
// numbers: rectangles as left, top, width, height. The resource script puts
// them in its dialog templates; the Win32 front end places every control at
// its rectangle scaled to the monitor's dots per inch.
#pragma once

// Form1.
#define CLIENT_FORM1 321, 231
#define RECT_IMAGE1 8, 8, 32, 32
#define RECT_LABEL1 48, 8, 121, 16
#define RECT_LABEL2 48, 24, 132, 13
#define RECT_LISTBOX1 8, 48, 305, 129
#define RECT_BITBTN1 8, 184, 89, 22
#define RECT_BITBTN2 104, 184, 89, 22
#define RECT_BITBTN3 224, 184, 89, 22
#define RECT_STATUSBAR1 0, 212, 321, 19
#define WIDTH_STATUSBAR1_PANEL0 191

// The input dialog of the add and edit commands; the prompt wraps over up to
// three lines.
#define CLIENT_INPUTQUERY 270, 120
#define RECT_PROMPT 12, 12, 246, 36
#define RECT_VALUE 12, 54, 246, 18
#define RECT_IDOK 57, 87, 75, 21
#define RECT_IDCANCEL 138, 87, 75, 21
