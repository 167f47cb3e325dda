/*
 * Runs the main window as a modeless dialog. Its procedure forwards the window's events to TForm1
 * through Dispatch and carries out TForm1's requests as FormHost and PageList's as PageListEvents.
 * DialogProc finds the MainWindow through the DWLP_USER slot that WM_INITDIALOG fills.
 * OnInitDialog then owns the window, builds the list and applies the monitor's dpi before
 * FormCreate runs. ApplyDpi remakes fonts and icons for each dpi, handing new handles to the
 * controls before the members free the old ones. Frame checks' threads reach the window only by
 * posting to wake_target_, which is cleared at WM_NCDESTROY.
 */
#include "main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <utility>

#include "clipboard.h"
#include "input_query.h"
#include "layout.h"
#include "message.h"
#include "pictures.h"
#include "pirolan/error.h"
#include "pirolan/wide.h"
#include "resource.h"
#include "scaling.h"

namespace pirolan::win32 {
namespace {

using Handler = void (TForm1::*)();

// Maps a control or menu id to the TForm1 handler that OnCommand dispatches on a click.
struct Command {
  UINT id;
  Handler handler;
};
constexpr std::array<Command, 5> kCommands = {{
    {IDC_BITBTN1, &TForm1::BitBtn1Click},
    {IDC_BITBTN2, &TForm1::BitBtn2Click},
    {IDC_BITBTN3, &TForm1::BitBtn3Click},
    {IDM_HINZUFGEN1, &TForm1::Hinzufgen1Click},
    {IDM_LSCHEN1, &TForm1::Lschen1Click},
}};

// Which picture each button and menu item shows; the add and delete pictures
// serve twice.
struct Picture {
  int bitmap;
  int button;
  UINT menu_item;  // 0: none
};
// The position in this table is the index into button_pictures_ and menu_pictures_ used by
// ApplyDpi; the create entry leaves its menu slot empty.
constexpr std::array<Picture, 3> kPictures = {{
    {IDB_ADD, IDC_BITBTN1, IDM_HINZUFGEN1},
    {IDB_DELETE, IDC_BITBTN2, IDM_LSCHEN1},
    {IDB_CREATE, IDC_BITBTN3, 0},
}};

// Every control here is placed on each dpi change and given a font, the two labels their own and
// the rest the form font.
constexpr std::array<Placement, 8> kLayout = {{
    {IDC_IMAGE1, {RECT_IMAGE1}},
    {IDC_LABEL1, {RECT_LABEL1}},
    {IDC_LABEL2, {RECT_LABEL2}},
    {IDC_LISTBOX1, {RECT_LISTBOX1}},
    {IDC_BITBTN1, {RECT_BITBTN1}},
    {IDC_BITBTN2, {RECT_BITBTN2}},
    {IDC_BITBTN3, {RECT_BITBTN3}},
    {IDC_STATUSBAR1, {RECT_STATUSBAR1}},
}};
constexpr SIZE kClient{CLIENT_FORM1};
constexpr int kStatusPanel0Width = WIDTH_STATUSBAR1_PANEL0;
// The icon is loaded at this layout width scaled to the dpi.
constexpr int kImageSize = PixelRect{RECT_IMAGE1}.width;
constexpr int kPictureSize = 16;
constexpr int kPictureSpacing = 4;  // between a button's picture and its caption
// Posted by the frame checks' threads: verdicts have come in.
constexpr UINT kFrameChecksArrived = WM_APP + 1;

}  // namespace

// form_ is built before the window exists. CreateDialogParamW sends WM_INITDIALOG, and with it
// FormCreate, before it returns.
MainWindow::MainWindow(HINSTANCE instance, std::function<std::string()> program_dir,
                       FrameChecker::Fetch fetch)
    : instance_(instance),
      form_(*this, std::move(program_dir), std::move(fetch)),
      popup_(instance, IDM_POPUPMENU1) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  // The dialog procedure takes the window over in WM_INITDIALOG.
  const HWND hwnd = ::CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_FORM1), nullptr, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
  // Failure throws Error carrying the system's text for GetLastError.
  if (hwnd == nullptr)
    throw Error(Format(msg::kMainWindowCreate, {SystemErrorText(::GetLastError())}));
}

MainWindow::~MainWindow() = default;

void MainWindow::Show(int show_command) const {
  ::ShowWindow(hwnd(), show_command);
  ::UpdateWindow(hwnd());
}

// False before the window exists, so a message loop can pass every message through here.
bool MainWindow::TranslateDialogMessage(MSG& msg) const {
  return hwnd() != nullptr && ::IsDialogMessageW(hwnd(), &msg) != FALSE;
}

HWND MainWindow::Item(int id) const { return ::GetDlgItem(hwnd(), id); }

// Before WM_INITDIALOG, and after WM_NCDESTROY clears the slot, DWLP_USER holds no object; only
// WM_MEASUREITEM is answered then.
INT_PTR CALLBACK MainWindow::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = FromParam<MainWindow*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = FromParam<MainWindow*>(lparam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    self->OnInitDialog(hwnd);
    return TRUE;
  }
  if (self == nullptr) {
    // The list asks for its row height while the dialog is being built.
    if (message == WM_MEASUREITEM) {
      auto& measure = *FromParam<MEASUREITEMSTRUCT*>(lparam);
      if (measure.CtlType != ODT_LISTVIEW) return FALSE;
      // With no object yet, the row height comes from the dialog's own font, as form_font_ does
      // not exist yet.
      measure.itemHeight =
          static_cast<UINT>(FontHeight(FromParam<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0))));
      return TRUE;
    }
    return FALSE;
  }
  // An exception from a handler is shown by the form and the message counts as handled, so it
  // never leaves through the system's callback.
  try {
    return self->OnMessage(message, wparam, lparam);
  } catch (const std::exception& e) {
    // What fails outside a handler is reported the same way.
    self->form_.ShowException(e);
    return TRUE;
  }
}

INT_PTR MainWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_NOTIFY:
      // False for notifications not taken by the list, leaving them to the dialog manager.
      return OnNotify(*FromParam<const NMHDR*>(lparam)) ? TRUE : FALSE;
    case WM_CONTEXTMENU:
      OnContextMenu(FromParam<HWND>(wparam), lparam);
      return TRUE;
    case WM_MEASUREITEM: {
      auto& measure = *FromParam<MEASUREITEMSTRUCT*>(lparam);
      if (measure.CtlType == ODT_LISTVIEW) {
        measure.itemHeight = static_cast<UINT>(FontHeight(form_font_.get()));
        return TRUE;
      }
      // Other owner-drawn items are the popup menu's; Measure and Draw report whether they took
      // the item.
      return popup_.Measure(measure) ? TRUE : FALSE;
    }
    case WM_DRAWITEM: {
      const auto& draw = *FromParam<const DRAWITEMSTRUCT*>(lparam);
      if (draw.CtlType == ODT_LISTVIEW) {
        if (list_) list_->Draw(draw);
        return TRUE;
      }
      return popup_.Draw(draw) ? TRUE : FALSE;
    }
    case WM_DPICHANGED: {
      const auto& suggested = *FromParam<const RECT*>(lparam);
      const POINT at{suggested.left, suggested.top};
      // LOWORD of wparam is the new dpi; the suggested rectangle's corner becomes the window's
      // position.
      ApplyDpi(LOWORD(wparam), &at);
      return TRUE;
    }
    case kFrameChecksArrived:
      form_.Dispatch(&TForm1::FrameChecksArrived);
      return TRUE;
    // DestroyWindow runs WM_DESTROY and WM_NCDESTROY before it returns.
    case WM_CLOSE:
      ::DestroyWindow(hwnd());
      return TRUE;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return TRUE;
    // From here no thread posts a wake-up and DialogProc finds no object. window_ gives up the
    // handle the system is destroying, so its destructor does not destroy it again.
    case WM_NCDESTROY:
      wake_target_ = nullptr;
      ::SetWindowLongPtrW(hwnd(), DWLP_USER, 0);
      window_.release();
      return TRUE;
    default:
      return FALSE;
  }
}

void MainWindow::OnInitDialog(HWND hwnd) {
  window_.reset(hwnd);
  TakeOverDpiScaling(hwnd);
  // The list must exist before ApplyDpi, which hands it the form font.
  list_.emplace(Item(IDC_LISTBOX1), form_.ListBox1.Items, static_cast<PageListEvents&>(*this));
  ApplyDpi(WindowDpi(hwnd), nullptr);
  // Pushes each panel's current text into the status bar once.
  for (std::size_t panel = 0; panel < form_.StatusBar1.Panels.size(); ++panel) {
    StatusPanelChanged(panel);
  }
  CentreOnScreen();
  // Wake-ups are posted only from here on, once the window is built.
  wake_target_ = hwnd;
  // Every control exists and the window is not visible yet.
  form_.Dispatch(&TForm1::FormCreate);
}

void MainWindow::ApplyDpi(UINT dpi, const POINT* at) {
  const HWND window = hwnd();

  // New handles go to the controls before the old ones are freed.
  FontHandle form_font = MakeFont(L"Arial", 11, false, false, ANSI_CHARSET, dpi);
  FontHandle label1_font = MakeFont(L"Arial", 13, true, true, DEFAULT_CHARSET, dpi);
  FontHandle label2_font = MakeFont(L"Verdana", 11, false, false, DEFAULT_CHARSET, dpi);
  for (const Placement& placed : kLayout) {
    // Label 1 and label 2 get their own fonts, every other control the form font.
    const HFONT font = placed.id == IDC_LABEL1   ? label1_font.get()
                       : placed.id == IDC_LABEL2 ? label2_font.get()
                                                 : form_font.get();
    ::SendMessageW(Item(placed.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  list_->SetFont(form_font.get());
  // Moving into the members frees the previous fonts only now, when no control uses them any more.
  form_font_ = std::move(form_font);
  label1_font_ = std::move(label1_font);
  label2_font_ = std::move(label2_font);

  // After the fonts: a list view asks for its row height when it is moved.
  SizeClient(window, kClient, dpi, at);
  PlaceControls(window, kLayout, dpi);

  // Each icon goes the same way: made, handed to its control, then stored, so that the one it
  // replaces is destroyed afterwards.
  IconHandle image = LoadIconSized(instance_, IDI_PIROLAN, Scale(kImageSize, dpi));
  ::SendMessageW(Item(IDC_IMAGE1), STM_SETICON, reinterpret_cast<WPARAM>(image.get()), 0);
  image_ = std::move(image);
  // The window's icons follow the system's big and small icon widths, not the scaled layout.
  IconHandle big = LoadIconSized(instance_, IDI_PIROLAN, ::GetSystemMetrics(SM_CXICON));
  IconHandle small = LoadIconSized(instance_, IDI_PIROLAN, ::GetSystemMetrics(SM_CXSMICON));
  ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  big_icon_ = std::move(big);
  small_icon_ = std::move(small);

  popup_.SetDpi(dpi);
  // The button picture includes the scaled spacing before the button's caption; the menu picture
  // does not.
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    const Picture& p = kPictures[i];
    IconHandle button =
        LoadPicture(instance_, p.bitmap, Scale(kPictureSize, dpi), Scale(kPictureSpacing, dpi));
    ::SendMessageW(Item(p.button), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(button.get()));
    button_pictures_[i] = std::move(button);
    if (p.menu_item == 0) continue;
    IconHandle item = LoadPicture(instance_, p.bitmap, Scale(kPictureSize, dpi));
    popup_.SetPicture(p.menu_item, item.get());
    menu_pictures_[i] = std::move(item);
  }

  // Panel 0 gets a fixed width scaled to the dpi; -1 makes panel 1 reach the bar's right edge.
  const std::array<int, 2> parts = {Scale(kStatusPanel0Width, dpi), -1};
  ::SendMessageW(Item(IDC_STATUSBAR1), SB_SETPARTS, parts.size(),
                 reinterpret_cast<LPARAM>(parts.data()));
  ::InvalidateRect(window, nullptr, TRUE);
}

// Uses the frame's current size on the primary screen, so it runs after ApplyDpi has sized the
// window.
void MainWindow::CentreOnScreen() const {
  RECT frame{};
  ::GetWindowRect(hwnd(), &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  ::SetWindowPos(hwnd(), nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnCommand(UINT id, UINT code) {
  if (code != BN_CLICKED) return;  // menu commands arrive with 0 as well
  for (const Command& command : kCommands) {
    // Every matching entry is dispatched; the loop does not stop at the first.
    if (command.id == id) form_.Dispatch(command.handler);
  }
}

bool MainWindow::OnNotify(const NMHDR& header) {
  LRESULT result = 0;
  // Only notifications from the list that PageList handles go further; their answer goes to
  // DWLP_MSGRESULT, where a dialog procedure must put it.
  if (!list_ || header.hwndFrom != list_->hwnd() || !list_->OnNotify(header, result)) {
    return false;
  }
  // The form hears ListBox1Click only when the selected row differs from ItemIndex, so a repeated
  // notice for the same row does nothing.
  if (header.code == LVN_ITEMCHANGED && form_.ListBox1.ItemIndex != list_->Selection()) {
    form_.ListBox1.ItemIndex = list_->Selection();
    form_.Dispatch(&TForm1::ListBox1Click);
  }
  ::SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, result);
  return true;
}

void MainWindow::OnContextMenu(HWND target, LPARAM where) const {
  const HWND list = Item(IDC_LISTBOX1);
  if (target != list) return;
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  // The point -1, -1 marks a menu opened from the keyboard; KeyboardMenuPoint is in list
  // coordinates, so it is turned into screen ones.
  if (at.x == -1 && at.y == -1) {  // from the keyboard: at the row it acts on
    at = list_->KeyboardMenuPoint();
    ::ClientToScreen(list, &at);
  }
  popup_.Open(hwnd(), at);
}

// Refill sets the new row count, then the form's ItemIndex is shown; a negative index clears the
// selection and keeps the focus in range.
void MainWindow::ListReset() {
  list_->Refill();
  list_->Select(form_.ListBox1.ItemIndex);
}

void MainWindow::ListInserted(std::size_t row) {
  if (!list_->Refill()) {
    // The list could not take the row: the entry goes again, so that
    // nothing else of the command happens.
    form_.ListBox1.Items.Delete(row);
    throw Error(std::string(msg::kInsertLine));
  }
  if (list_->Selection() != form_.ListBox1.ItemIndex) list_->Select(form_.ListBox1.ItemIndex);
}

// The selected row's state is cleared while its index still names a row; after Refill, Select(-1)
// puts the focus back within the new count.
void MainWindow::ListRemoved(std::size_t) {
  list_->Select(-1);
  list_->Refill();
  list_->Select(-1);
}

void MainWindow::ListMoved(std::size_t, std::size_t to) {
  // Every row from one place to the other shows another entry; the few on
  // screen are drawn again (Wine's list view would visit each of the others).
  ::InvalidateRect(list_->hwnd(), nullptr, FALSE);
  // The moved entry's new row is selected and scrolled into view.
  list_->Select(static_cast<int>(to));
}

void MainWindow::ListChanged(std::size_t row) { list_->RedrawRows(row, row); }

// A row dragged in PageList reaches the form with its old row and the row it goes to.
void MainWindow::RowDropped(std::size_t from, std::size_t to) {
  form_.Dispatch(&TForm1::ListBox1DragDrop, from, to);
}

void MainWindow::RowDoubleClicked(int row) { form_.Dispatch(&TForm1::ListBox1DblClick, row); }

// Only Up, Down, F2 and Delete reach the form's ListBox1KeyDown; any other key returns false at
// once.
bool MainWindow::KeyPressed(WPARAM key, LPARAM data) {
  ListKey pressed = ListKey::None;
  switch (key) {
    case VK_UP:
      pressed = ListKey::Up;
      break;
    case VK_DOWN:
      pressed = ListKey::Down;
      break;
    case VK_F2:
      pressed = ListKey::F2;
      break;
    case VK_DELETE:
      pressed = ListKey::Delete;
      break;
    default:
      return false;
  }
  // The key's own data says whether Alt was down (WM_SYSKEYDOWN's context
  // code); the others are read from the keyboard state that came with it.
  const bool alt = (HIWORD(data) & KF_ALTDOWN) != 0;
  const bool other = ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 ||
                     ::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0;
  // Shift, Ctrl or a Windows key outranks Alt: Alt with Shift gives Other, Alt alone gives Alt.
  const Modifiers modifiers = other ? Modifiers::Other : alt ? Modifiers::Alt : Modifiers::None;
  form_.Dispatch(&TForm1::ListBox1KeyDown, pressed, modifiers);
  return pressed == ListKey::None;
}

void MainWindow::StatusPanelChanged(std::size_t panel) {
  // A leading tab centres a status bar text; panel 1 is centred.
  const std::wstring text = (panel == 1 ? L"\t" : L"") + Wide(form_.StatusBar1.Panels[panel]);
  const HWND bar = Item(IDC_STATUSBAR1);
  ::SendMessageW(bar, SB_SETTEXTW, panel, reinterpret_cast<LPARAM>(text.c_str()));
  // A verdict too long for panel 0 shows whole as its tooltip.
  if (panel == 0) ::SendMessageW(bar, SB_SETTIPTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// value is changed only when the dialog ends with OK; the text goes to UTF-16 for the dialog and
// back to UTF-8.
bool MainWindow::InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value, std::size_t max_length) {
  std::wstring text = Wide(value);
  if (!RunInputQuery(instance_, hwnd(), Wide(caption), Wide(prompt), text, max_length)) {
    return false;
  }
  value = Utf8(text);
  return true;
}

void MainWindow::MessageBox(const std::string& caption, const std::string& text, Icon icon) {
  // Before the window shows (an error while it is created), the box stands
  // on its own, with a taskbar button.
  const bool shown = ::IsWindowVisible(hwnd()) != FALSE;
  ::MessageBoxW(shown ? hwnd() : nullptr, Wide(text).c_str(), Wide(caption).c_str(),
                MB_OK | (icon == Icon::Stop ? MB_ICONSTOP : 0u) | (shown ? 0u : MB_TASKMODAL));
}

// Called on the checks' threads: it reads the atomic target once and only posts, never sends, so
// it neither waits for the window's thread nor touches its state.
void MainWindow::WakeUp() {
  if (const HWND target = wake_target_.load(); target != nullptr) {
    ::PostMessageW(target, kFrameChecksArrived, 0, 0);
  }
}

// Repaints the whole list without erasing; each row asks RowMarked again when drawn.
void MainWindow::MarksChanged() {
  if (list_) ::InvalidateRect(list_->hwnd(), nullptr, FALSE);
}

// The window's thread waits meanwhile, so no WM_SETCURSOR puts another back.
void MainWindow::BusyCursor(bool on) {
  // The cursor in use before is kept, so that turning the busy cursor off puts it back.
  if (on) {
    before_busy_ = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  } else {
    ::SetCursor(before_busy_);
  }
}

// PageList asks this while drawing a row, to leave room for the mark.
bool MainWindow::RowMarked(std::size_t row) { return form_.ListBox1Marked(row); }

// WM_CANCELMODE lets the capturing window end its own mode first; the list ends a drag on it.
void MainWindow::CancelMouseCapture() {
  if (const HWND holder = ::GetCapture(); holder != nullptr) {
    ::SendMessageW(holder, WM_CANCELMODE, 0, 0);
  }
  ::ReleaseCapture();
}

// The main window owns the clipboard data; false when PutOnClipboard fails.
bool MainWindow::SetClipboardText(const std::string& text) { return PutOnClipboard(hwnd(), text); }

}  // namespace pirolan::win32
