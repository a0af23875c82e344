#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QSplitter;
class QTableWidget;

// "Список цепей по всем схемам": the chains of every open scheme window, the
// elements and outputs on a chosen chain, and what other schemes of the
// project join it through connectors. The frame fills the chain grid and
// shows the dialog modally; everything the dialog does to schemes goes
// through the chain navigator by scheme and entity names, so it keeps no
// reference to a window or an entity.
//
// Each grid shows its head row as the table's header; its data rows are the
// table's rows. A reset grid holds one empty data row.
class TCheckConnectivityDialog final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TCheckConnectivityDialog)

public:
  explicit TCheckConnectivityDialog(QWidget* parent = nullptr);
  ~TCheckConnectivityDialog() override;

  QTableWidget* grChains = nullptr;        // chain, scheme
  QTableWidget* grthisElems = nullptr;     // element, type
  QTableWidget* grthisDrivers = nullptr;   // output, type
  QTableWidget* granotherElems = nullptr;  // element, scheme
  QTableWidget* granotherDrivers = nullptr;  // output, scheme
  QSplitter* Splitter1 = nullptr;          // right of the chain list; its place is kept between runs
  QPushButton* Button1 = nullptr;          // "Выделить цепь"
  QPushButton* Button4 = nullptr;          // "Отменить выделение"
  QPushButton* Button2 = nullptr;          // "Выделить цепи"
  QPushButton* Button3 = nullptr;          // "Искать соседние"
  QPushButton* BitBtn1 = nullptr;          // "Помощь", hidden
  QPushButton* BitBtn2 = nullptr;          // OK

  // 0: all five grids; 1: the four grids of chain members; 2: the two grids
  // of other schemes.
  void ClearGrids(int level);
  // Appends the chain names, each with the scheme's name.
  void AddChains(const QStringList& names, const QString& scheme);
  // Appends members of another scheme ("name=type" lines), each with the
  // scheme's name; an entry already listed for that scheme is skipped.
  void AddConnections(const QStringList& elements, const QStringList& outputs, const QString& scheme);
  void EnableButtons(bool on);

  // Event handlers.
  void grChainsClick();
  void Button1Click();
  void Button4Click();
  void Button2Click();
  void Button3Click();
  void grthisElemsClick(int row);
  void grthisDriversClick(int row);
  void granotherElemsDblClick(int row);
  void granotherDriversDblClick(int row);
  void FormShow() {}

  // The chain and the scheme of the current row of grChains; false when no
  // chain is current.
  bool CurrentChain(QString& chain, QString& scheme) const;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QTableWidget* NewGrid(const char* name, const QString& head0, const QString& head1);
  void ShowEntity(QTableWidget* grid, int row, const QString& scheme, bool element);
  QString m_memberScheme;  // the scheme whose chain the two member grids show
};

extern TCheckConnectivityDialog* CheckConnectivityDialog;
