#include "main_window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include "dialogs.h"
#include "fixed_frame.h"
#include "pixel_fonts.h"
#include "ui_mainform.h"

// Resources compiled into a static library have to be registered by name.
static void InitPirolanResources() { Q_INIT_RESOURCE(pirolan); }

namespace pirolan::qt {
namespace {

// The keys TForm1 acts on in the list, and the modifiers held with them.
ListKey ListKeyOf(int key) {
  switch (key) {
    case Qt::Key_Up:
      return ListKey::Up;
    case Qt::Key_Down:
      return ListKey::Down;
    case Qt::Key_F2:
      return ListKey::F2;
    case Qt::Key_Delete:
      return ListKey::Delete;
    default:
      return ListKey::None;
  }
}

// Screen readers take a bare top-level widget for a pane ("filler"); Form1
// is the program's window ("frame"), named by its title.
QAccessibleInterface* FormAccessible(const QString& /*class_name*/, QObject* object) {
  auto* window = qobject_cast<QWidget*>(object);
  if (window == nullptr || !window->isWindow() || window->objectName() != QLatin1String("Form1")) {
    return nullptr;
  }
  return new QAccessibleWidget(window, QAccessible::Window);
}

Modifiers ModifiersOf(Qt::KeyboardModifiers held) {
  held &= ~Qt::KeypadModifier;  // where the key sits, not a key held down
  if (held == Qt::NoModifier) return Modifiers::None;
  return held == Qt::AltModifier ? Modifiers::Alt : Modifiers::Other;
}

}  // namespace

QIcon GlobeIcon() {
  InitPirolanResources();
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 72, 96, 128}) {
    icon.addFile(QStringLiteral(":/pictures/globe-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

MainWindow::MainWindow(std::function<std::string()> program_dir, FrameChecker::Fetch fetch,
                       QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::Form1>()),
      form_(*this, std::move(program_dir), std::move(fetch)),
      model_(form_.ListBox1.Items,
             [this](std::size_t from, std::size_t to) {
               form_.Dispatch(&TForm1::ListBox1DragDrop, from, to);
             },
             {[this](std::size_t row) { return form_.ListBox1Marked(row); },
              [this](std::size_t row) { return form_.ListBox1MarkText(row); }}) {
  InitPirolanResources();
  QAccessible::installFactory(FormAccessible);  // once per process: Qt skips a second
  ui_->setupUi(this);
  ApplyPixelFonts(this);
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  ui_->Label1->setText(QString::fromUtf8(kApplicationTitle));
  panels_ = {ui_->StatusBar1Panel0, ui_->StatusBar1Panel1};
  for (std::size_t panel = 0; panel < panels_.size(); ++panel) StatusPanelChanged(panel);
  // A fixed border: no maximise box, and no resizing (the layout fixes the size).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(GlobeIcon());
  ui_->ListBox1->setModel(&model_);
  ui_->PopupMenu1->setStyle(&menu_style_);
  ConnectEvents();
  form_.Dispatch(&TForm1::FormCreate);
}

MainWindow::~MainWindow() {
  // The menu must not outlive the style it draws with.
  ui_->PopupMenu1->setStyle(nullptr);
}

void MainWindow::ConnectEvents() {
  const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, [this, handler] { form_.Dispatch(handler); });
  };
  on(ui_->BitBtn1, &QPushButton::clicked, &TForm1::BitBtn1Click);
  on(ui_->BitBtn2, &QPushButton::clicked, &TForm1::BitBtn2Click);
  on(ui_->BitBtn3, &QPushButton::clicked, &TForm1::BitBtn3Click);
  on(ui_->Hinzufgen1, &QAction::triggered, &TForm1::Hinzufgen1Click);
  on(ui_->Lschen1, &QAction::triggered, &TForm1::Lschen1Click);

  QListView* list = ui_->ListBox1;
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    form_.ListBox1.ItemIndex = rows.isEmpty() ? -1 : rows.first().row();
    form_.Dispatch(&TForm1::ListBox1Click);
  });
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
    ui_->PopupMenu1->popup(list->viewport()->mapToGlobal(at));
  });
  // The view would select the row under a right click; the menu must act on
  // the selection the user made before. Double-clicks and the keys that move
  // and edit entries go to TForm1.
  list->viewport()->installEventFilter(this);
  list->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  QListView* list = ui_->ListBox1;
  if (watched == list && event->type() == QEvent::KeyPress) {
    return ListKeyPress(*static_cast<QKeyEvent*>(event));
  }
  if (watched == list->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
      case QEvent::MouseButtonDblClick:
        return ListDoubleClick(*static_cast<QMouseEvent*>(event));
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::ListKeyPress(const QKeyEvent& press) {
  ListKey key = ListKeyOf(press.key());
  if (key == ListKey::None) return false;
  form_.Dispatch(&TForm1::ListBox1KeyDown, key, ModifiersOf(press.modifiers()));
  return key == ListKey::None;  // used: the view must not act on it too
}

bool MainWindow::ListDoubleClick(const QMouseEvent& click) {
  if (click.button() == Qt::RightButton) return true;
  if (click.button() != Qt::LeftButton) return false;
  const int row = ui_->ListBox1->indexAt(click.position().toPoint()).row();
  form_.Dispatch(&TForm1::ListBox1DblClick, row);
  // Below the rows, the view takes it as the press it also is.
  return row >= 0;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown, not yet mapped: the window manager reads the hints when it maps.
  TellFixedFrame(*this);
}

void MainWindow::ShowCentred() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }
  show();
}

void MainWindow::ListReset() { model_.Reset(); }

void MainWindow::ListInserted(std::size_t row) { model_.Inserted(row); }

void MainWindow::ListRemoved(std::size_t row) {
  model_.Removed(row);
  ui_->ListBox1->selectionModel()->clear();
}

void MainWindow::ListMoved(std::size_t from, std::size_t to) {
  model_.Moved(from, to);
  // The moved entry stays selected, and in sight.
  const QModelIndex row = model_.index(static_cast<int>(to), 0);
  QListView* list = ui_->ListBox1;
  list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
  list->scrollTo(row);
}

void MainWindow::ListChanged(std::size_t row) { model_.Changed(row); }

void MainWindow::StatusPanelChanged(std::size_t panel) {
  QLabel* label = panels_.at(panel);
  const QString text = QString::fromStdString(form_.StatusBar1.Panels.at(panel));
  if (panel != 0) {
    label->setText(text);
    return;
  }
  // A verdict longer than the panel ends in "…"; the whole of it is the
  // panel's tooltip and what a screen reader reads.
  const int room = label->contentsRect().width() - 2 * label->indent();
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : text);
  label->setAccessibleName(text);
}

bool MainWindow::InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value, std::size_t max_length) {
  return RunInputQuery(DialogParent(), caption, prompt, value, max_length);
}

void MainWindow::MessageBox(const std::string& caption, const std::string& text, Icon icon) {
  RunMessageBox(DialogParent(), caption, text, icon == Icon::Stop);
}

void MainWindow::WakeUp() {
  QMetaObject::invokeMethod(
      this, [this] { form_.Dispatch(&TForm1::FrameChecksArrived); }, Qt::QueuedConnection);
}

// The rows on screen are drawn again, asking for their marks. (A change of
// the model's rows would cost the view a look at each of them, or a layout
// of the whole list to learn which are on screen: a tenth of a second for a
// million.) Screen readers ask for a row's reason when they read it.
void MainWindow::MarksChanged() { ui_->ListBox1->viewport()->update(); }

void MainWindow::BusyCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void MainWindow::CancelMouseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

bool MainWindow::SetClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(QString::fromStdString(text));
  return true;
}

QWidget* MainWindow::DialogParent() { return isVisible() ? this : nullptr; }

}  // namespace pirolan::qt
