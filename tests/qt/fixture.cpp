#include "fixture.h"

#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "ui_mainform.h"

namespace pirolan::test {

namespace fs = std::filesystem;

qt::MainWindow& WindowFixture::Open(const std::optional<std::string>& bytes) {
  if (bytes) WriteBytes(ListFile(), *bytes);
  window_ = std::make_unique<qt::MainWindow>([dir = Dir()] { return dir; });
  return *window_;
}

qt::MainWindow& WindowFixture::Show(const std::optional<std::string>& bytes) {
  Open(bytes);
  window_->ShowCentred();
  [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window_.get());
  return *window_;
}

QStringList WindowFixture::Rows() const {
  const QAbstractItemModel* model = window_->ui().ListBox1->model();
  QStringList rows;
  for (int r = 0; r < model->rowCount(); ++r) rows << model->index(r, 0).data().toString();
  return rows;
}

QString WindowFixture::CountText() const { return window_->ui().StatusBar1Panel1->text(); }

int WindowFixture::SelectedRow() const {
  const QModelIndexList rows = window_->ui().ListBox1->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void WindowFixture::ClickRow(int row, Qt::MouseButton button) {
  QListView* list = window_->ui().ListBox1;
  const QModelIndex index = list->model()->index(row, 0);
  const QPoint at = row >= 0
                        ? list->visualRect(index).center()
                        : QPoint(list->viewport()->width() / 2, list->viewport()->height() - 4);
  QTest::mouseClick(list->viewport(), button, {}, at);
}

void WindowFixture::ClickMenuItem(QAction* item, int over_row) {
  ClickRow(over_row, Qt::RightButton);
  QMenu* menu = window_->ui().PopupMenu1;
  QTRY_VERIFY(menu->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

void WindowFixture::MakeReadOnly(const std::string& path) const {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

}  // namespace pirolan::test
