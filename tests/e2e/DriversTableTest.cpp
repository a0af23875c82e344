// The drivers-and-signals table as users reach it in the program: the
// frame's "Типы драйверов", its small editors, the driver-pin dialog of a
// scheme, the project's properties and a new project's files.
#include "support/RealDialogs.h"
#include "support/ProgramFixture.h"
#include "support/PrintSupport.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "dialogs/Form9.h"
#include "drivers/DriveParam_5.h"
#include "drivers/DriversGridModel.h"
#include "drivers/DriversInfo.h"
#include "drivers/PinDriver.h"
#include "model/Driver.h"
#include "platform/ClampSpinBox.h"
#include "platform/Cp1251.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "support/SpinValue.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <functional>
#include <tuple>
#include <utility>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Kept apart from the table below, whose names are typed into the bit editors and the scheme's
// dialogs as well; only the test of type and driver names expects this text.
const QString kCommaRefused =
    QStringLiteral("Имя не может содержать запятую: в файле таблицы драйверов она разделяет поля записи.");

// Names that the table file would not give back as they were, each with what
// the user is told where he types it.
const std::pair<QString, QString> kUnstorableNames[] = {
    {QStringLiteral("Z=1"),
     QStringLiteral("Имя не может содержать знак \"=\": в файле таблицы драйверов он отделяет имя записи от её "
                    "значения.")},
    {QStringLiteral(" Z"),
     QStringLiteral("Имя не может начинаться или кончаться пробелом: файл таблицы драйверов их не сохраняет.")},
    {QStringLiteral("Z "),
     QStringLiteral("Имя не может начинаться или кончаться пробелом: файл таблицы драйверов их не сохраняет.")},
    {QStringLiteral("[Z"),
     QStringLiteral("Имя не может начинаться с \"[\" или \";\": в файле таблицы драйверов так начинаются "
                    "заголовки разделов и комментарии.")},
    {QStringLiteral(";Z"),
     QStringLiteral("Имя не может начинаться с \"[\" или \";\": в файле таблицы драйверов так начинаются "
                    "заголовки разделов и комментарии.")},
};

// One text for each entry, in table order, with repeats kept: the five names give five texts, of
// which the two about blanks are equal and so are the two about a leading sign. Tests compare the
// joined list with all the messages shown, so a missing, extra or misplaced message fails them.
QStringList UnstorableRefusals()
{
  QStringList texts;
  for (const auto& [name, text] : kUnstorableNames)
    texts << text;
  return texts;
}

// The names of the table's types, drivers and bits, in table order.
QStringList TableNames(const TDriversInfo& table)
{
  // The "|" entries mark where one group ends and the next begins, so that a name which moved from
  // the types to the drivers would change the joined text.
  QStringList types, drivers, bits;
  table.GetTypeNames(types);
  table.GetDriverNames(drivers);
  table.GetBitNames(bits);
  return types + QStringList{QStringLiteral("|")} + drivers + QStringList{QStringLiteral("|")} + bits;
}

// A table file with these lines after its identification.
QByteArray TableFile(const QString& sections)
{
  // Callers pass their lines with a bare "\n"; the line ends become CRLF once, over header and
  // sections together. Text that already had "\r\n" would come out with a doubled "\r". The
  // encoding comes last, since the replacement works on characters.
  QString text = QStringLiteral("[Marvesund]\nIdent=Таблица драйверов и битов\nVersion=4\n") + sections;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return Cp1251::encode(text);
}

// The position in the list is the row number in the model. clickRow relies on that to turn a name
// back into a row.
QStringList Names(const DriversGridModel* model)
{
  QStringList names;
  for (int row = 0; row < model->rowCount(); ++row)
    names << model->text(row, 0);
  return names;
}

// The text that a PDF written by Qt's printer shows, blanks simplified: the
// glyphs of its text operators read back through their fonts' maps to
// Unicode, in the order they are drawn.
QString PdfText(const QByteArray& pdf)
{
  // The objects by number, each with its stream, inflated.
  QHash<int, QByteArray> streams;
  QHash<int, QByteArray> bodies;
  // The object numbers as they are met in the file. The hashes have no order of their own, and the
  // text has to come out in a fixed one.
  QList<int> order;
  static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj\\b"));
  // Latin-1 turns each byte into exactly one character, so a match position in this string is also
  // a byte offset into pdf. Decoding as UTF-8 would shift the offsets after the first byte above
  // 0x7F in a packed stream.
  const QString latin = QString::fromLatin1(pdf);
  for (auto it = object.globalMatch(latin); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype end = pdf.indexOf("endobj", m.capturedEnd());
    if (end < 0)
      break;
    const QByteArray body = pdf.mid(m.capturedEnd(), end - m.capturedEnd());
    const int number = m.captured(1).toInt();
    bodies[number] = body;
    order << number;
    const qsizetype start = body.indexOf("stream\n");
    const qsizetype stop = body.lastIndexOf("endstream");
    // An object without a stream, such as a font's dictionary, stays in bodies alone. Asking
    // streams for it later gives an empty array, which the steps below read as no map and no text.
    if (start < 0 || stop < start)
      continue;
    // Both sevens are the length of "stream\n". With start at 40 and stop at 100 the data begins
    // at 47 and is 53 bytes long. Taking the last "endstream" keeps the same word inside the data
    // from cutting it short.
    QByteArray data = body.mid(start + 7, stop - start - 7);
    if (body.left(start).contains("/FlateDecode")) {
      // qUncompress wants the zlib data after a guess of its size.
      QByteArray sized(4, '\0');
      // The size goes in front as four big-endian bytes: 1000 packed bytes give the guess 4000,
      // written 00 00 0F A0. It only sets the first buffer, which qUncompress enlarges when the
      // data needs more.
      qToBigEndian<quint32>(quint32(data.size() * 4), sized.data());
      data = qUncompress(sized + data);
    }
    streams[number] = data;
  }
  // Each font's glyphs as characters, from its ToUnicode map.
  static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
  static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
  // Takes both forms of a range in the map. <0003> <0005> [<0041> <0042> <0043>] names a character
  // for each glyph, while <0003> <0005> <0041> names the first one and lets the rest count up.
  // Either way glyphs 3, 4 and 5 become A, B and C.
  static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
  QHash<int, QHash<uint, QChar>> fonts;
  for (const int number : order) {
    const QRegularExpressionMatch m = toUnicode.match(QString::fromLatin1(bodies[number]));
    if (!m.hasMatch())
      continue;
    const QString map = QString::fromLatin1(streams.value(m.captured(1).toInt()));
    // Filed under the number of the font's own object, not of the map's, because the page content
    // refers to the font.
    QHash<uint, QChar>& glyphs = fonts[number];
    for (auto it = range.globalMatch(map); it.hasNext();) {
      const QRegularExpressionMatch r = it.next();
      const uint first = r.captured(1).toUInt(nullptr, 16);
      const uint last = r.captured(2).toUInt(nullptr, 16);
      const QString target = r.captured(3);
      if (target.startsWith(u'[')) {
        uint glyph = first;
        // Ends with the array or with the range, whichever is shorter, so a longer array cannot
        // put characters on glyphs beyond last.
        for (auto c = hex.globalMatch(target); c.hasNext() && glyph <= last; ++glyph)
          glyphs[glyph] = QChar(char16_t(c.next().captured(1).toUInt(nullptr, 16)));
      } else {
        // Strips the angle brackets before reading the hex digits. The loop then adds the distance
        // from first: with first 0x10 and code 0x41, glyph 0x12 gets 0x41 + 0x12 - 0x10 = 0x43, a
        // "C".
        const uint code = target.mid(1, target.size() - 2).toUInt(nullptr, 16);
        for (uint glyph = first; glyph <= last; ++glyph)
          glyphs[glyph] = QChar(char16_t(code + glyph - first));
      }
    }
  }
  // The text operators of every page, with the font each one uses.
  static const QRegularExpression op(QStringLiteral("/F(\\d+) [0-9.]+ Tf|<([0-9A-Fa-f]*)> Tj"));
  QString text;
  for (const int number : order) {
    const QString content = QString::fromLatin1(streams.value(number));
    if (!content.contains(QLatin1String(" Tj")))
      continue;
    // No font is in force when a stream begins. Text ahead of its first font change would look up
    // font -1, find no glyphs there and come out as question marks.
    int font = -1;
    for (auto it = op.globalMatch(content); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (!m.captured(1).isEmpty()) {
        // The number after /F serves as the key into fonts, which is filled by object number. The
        // reading thus depends on Qt's PDF writer naming a font after its object.
        font = m.captured(1).toInt();
        continue;
      }
      const QString glyphs = m.captured(2);
      // A glyph is four hex digits: "00030005" is glyph 3 and then glyph 5. One without an entry
      // in the map becomes "?" instead of vanishing, so a gap shows in the text that a failed
      // check prints. Fewer than four digits left over are not read.
      for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4)
        text += fonts.value(font).value(glyphs.mid(i, 4).toUInt(nullptr, 16), u'?');
    }
  }
  // The pieces were joined with nothing between them, so the blanks are those that the listing
  // draws itself. Folding their runs into one makes the result independent of how wide the columns
  // are padded.
  return text.simplified();
}

// Its scripts work by a queue: the body for a dialog is put there first, and only then comes the
// click or menu choice that opens the dialog, which returns once the dialog has been dealt with.
// Nested dialogs follow the same rule inside the outer body. This is why the tests can check
// results on the line after withTable.
class DriversTableSession : public testsupport::ProgramFixture
{
protected:
  // The table in use by the program, as against its file on disk; tests compare the two to tell an
  // applied edit from a saved one. The pointers are followed unchecked, so the pin and driver
  // dialog must exist by the time this is called.
  TDriversInfo& master() { return *PinDriverDlg->MasterInfo; }

  // Opens "Типы драйверов" from the frame and runs body while the pin and
  // driver dialog is on the screen; what body leaves open is closed with
  // "Отменить".
  void withTable(const std::function<void(TPinDriverDlg&)>& body)
  {
    // The script holds its own copy of body, but whatever body captured by reference still belongs
    // to the test. That holds up because withTable does not return before the dialog is finished.
    ui.dialogs.push_back([body](QDialog& d) {
      d.show();
      // Bodies click at the places of tabs, rows and buttons, which are only settled once the
      // window has been laid out and is on the screen.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
      body(static_cast<TPinDriverDlg&>(d));
      // A body that pressed "ButtonOk" has closed the dialog already. Its "ButtonCancel" is then
      // no longer visible, and clickButton would report that as a failure.
      if (d.isVisible())
        clickButton(d, "ButtonCancel");
    });
    choose(frame().TypeAction);
  }

  // The next dialog runs as a user meets it: exec() with its own event loop,
  // in which body works on it by keys and closes it.
  void runNext(DialogScript body) { ui.dialogs.push_back(std::move(body)); }

  // A button that is missing, hidden or disabled is reported by name, as a click on it would do
  // nothing and the test would fail later for a less clear reason. The assertions leave only this
  // helper: the caller carries on after a failure here.
  static void clickButton(QWidget& parent, const char* name)
  {
    auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }

  // One key press and release per character, as a keyboard layout sends
  // them (QTest's own typing knows only ASCII).
  static void typeText(QWidget* target, const QString& text)
  {
    for (const QChar c : text) {
      // The key code is 0 and the character travels as the event's text, from which an input field
      // takes what it inserts. Cyrillic letters therefore need no key of their own. The events go
      // straight to target, whether or not it has the focus.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
    }
  }

  // Replaces the text of a field by keys: select all, then type.
  static void retype(QWidget* field, const QString& text)
  {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Selecting alone would do for a text that is typed over, but with an empty one nothing would
    // be typed and the old content would remain.
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
  }

  // Clicks the tab of the page with that title.
  static void showPage(QTabWidget* pages, const QString& title)
  {
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->findChild<QTabBar*>();
    for (int i = 0; i < bar->count(); ++i) {
      if (bar->tabText(i) == title) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        settle();
        // Confirms that the click switched the page. Otherwise the steps that follow would look
        // for rows and buttons on a page that is not shown. A title that no tab carries falls
        // through the loop to the failure below.
        ASSERT_EQ(pages->currentIndex(), i);
        return;
      }
    }
    FAIL() << "no page " << title.toStdString();
  }
  static void showPage(TPinDriverDlg& dlg, const QString& title)
  {
    showPage(dlg.findChild<QTabWidget*>(QStringLiteral("PageControl3")), title);
  }

  // A script for the print dialog as users meet it: the output sent into
  // the PDF file by the dialog's own entry for it, the file's name given,
  // the dialog's print button pressed.
  static DialogScript printInto(const QString& pdf)
  {
    return [pdf](QDialog& dialog) { testsupport::printToPdf(dialog, pdf); };
  }

  static void clickRow(QTableView* grid, const QString& name)
  {
    // The cast and the use of the row both need the grid to show this model directly; with a
    // sorting or filtering model in between, a row of one would not be the same row of the other.
    const auto* model = static_cast<const DriversGridModel*>(grid->model());
    const int row = int(Names(model).indexOf(name));
    // indexOf gives -1 for a name that is not in the table, and the rectangle of such a row is
    // empty, so the click would land on something else. Where a name stands twice, the first row
    // is taken.
    ASSERT_GE(row, 0) << name.toStdString();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(model->index(row, 0)).center());
    settle();
  }

  // The driver pin of that signal name on the window's scheme.
  static Entitys::TDriver* DriverPin(TMDIChild* child, const QString& name)
  {
    for (Entitys::TEntity* e : child->Scheme->EntityList()) {
      // The type test comes before the cast, which does no checking of its own. The first pin of
      // that name wins; with none the result is null, which callers assert on before they use it.
      if (TScheme::IsDriverPin(e) && e->Name == name)
        return static_cast<Entitys::TDriver*>(e);
    }
    return nullptr;
  }
  static QPoint CentreOf(TMDIChild* child, const Entitys::TDriver& pin)
  {
    // The pin's place is in scheme units and the paint box works in zoomed pixels. At a zoom of
    // 150, a pin at x = 100 that is 40 wide has its centre at (100 + 20) * 150 / 100 = 180.
    return QPoint(pin.GetX() + pin.GetWidth() / 2, pin.GetY() + pin.GetHeight() / 2) * child->GetZoom() / 100;
  }

  // Keys go where the application delivers them: to an open pop-up list
  // first, which hands them on to its field.
  static void typeKeys(const QString& keys)
  {
    // The target is looked up anew for each character, because the first may open a list. Of "X5"
    // typed into the pin's name, the "X" goes to the field and the "5" to the list that has just
    // dropped down.
    for (const QChar c : keys)
      typeText(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focused(), QString(c));
  }
  static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // With a list open the key goes to the list first, so Esc here closes the list and leaves its
    // dialog open. Tests that mean the dialog itself send the key once no list is up.
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : focused();
    QTest::keyClick(target, key, modifiers);
  }
};

}  // namespace

// The type editor and the driver editor go through one script: "A,B" is refused with the editor
// still open, then "AB" is taken in that same editor. The table is checked in memory and in its
// file afterwards.
TEST_F(DriversTableSession, ACommaInATypeOrDriverNameIsRefusedWhereItIsTyped)
{
  struct Case {
    const char* page;
    const char* add;
    const char* nameField;
  };
  const Case cases[] = {{"Типы драйверов", "AddTypeDrvButton", "NameTypeDrv"},
                        {"Драйвера", "AddDriverButton", "NameEdit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ui.messages.clear();
    withTable([&](TPinDriverDlg& dlg) {
      showPage(dlg, QString::fromUtf8(c.page));
      answerNext([&](QDialog& form) {
        auto* name = form.findChild<QLineEdit*>(QString::fromLatin1(c.nameField));
        retype(name, QStringLiteral("A,B"));
        // Only the type editor has a number to fill in. In the driver editor findChild gives null
        // and the step is passed over.
        if (auto* number = form.findChild<QSpinBox*>(QStringLiteral("NumberTypeDrv")))
          retype(number, QStringLiteral("7"));
        clickButton(form, "Button1");
        EXPECT_TRUE(form.isVisible()) << "the editor stays open for a correction";
        EXPECT_EQ(ui.lastText(), kCommaRefused);
        retype(name, QStringLiteral("AB"));
        clickButton(form, "Button1");
        EXPECT_FALSE(form.isVisible());
      });
      clickButton(dlg, c.add);
      clickButton(dlg, "ButtonOk");
    });
  }
  // The messages are cleared at the start of each case, so this list holds those of the last case
  // alone; the refusal in the first one was checked inside its script.
  EXPECT_EQ(ui.texts(), QStringList{kCommaRefused});
  TDriversInfo onDisk;
  ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
  // Both tables must end with the new name after the sample's own, in the same order. A name that
  // had been split at its comma on saving would show as a difference in the one read from disk.
  for (const TDriversInfo* table :
       {const_cast<const TDriversInfo*>(&master()), const_cast<const TDriversInfo*>(&onDisk)}) {
    QStringList types, drivers;
    table->GetTypeNames(types);
    table->GetDriverNames(drivers);
    EXPECT_EQ(types, (QStringList{QStringLiteral("DI"), QStringLiteral("DO"), QStringLiteral("AB")}));
    EXPECT_EQ(drivers, (QStringList{QStringLiteral("IN0"), QStringLiteral("OUT0"), QStringLiteral("AB")}));
  }
}

// The four cases build on one another in one session: each ends with OK, so that the table finally
// holds T7, D7, Z1 and X3_1 together. In each editor the bad names come one after the other before
// the good one, which also shows that a refusal leaves the editor usable.
TEST_F(DriversTableSession, ANameTheTableFileCannotKeepIsRefusedInEachEditorAndTheTableReadsBack)
{
  struct Case {
    const char* what;
    const char* page;
    // A pointer to the getter and not the grid itself, since the dialog it is called on is only at
    // hand inside the script.
    QTableView* (TPinDriverDlg::*grid)() const;
    const char* row;  // chosen before the editor opens, or none
    const char* button;
    const char* nameField;
    const char* good;  // typed at last, and taken
  };
  const Case cases[] = {
      {"a new type", "Типы драйверов", &TPinDriverDlg::TypeDriverGrid, nullptr, "AddTypeDrvButton", "NameTypeDrv",
       "T7"},
      {"a new driver", "Драйвера", &TPinDriverDlg::DriverGrid, nullptr, "AddDriverButton", "NameEdit", "D7"},
      {"a new bit", "Выводы", &TPinDriverDlg::SignalGrid, nullptr, "AddPinButton", "NameEdit", "Z1"},
      {"an edited bit", "Выводы", &TPinDriverDlg::SignalGrid, "X3", "EditPinButton", "NameEdit", "X3_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    withTable([&](TPinDriverDlg& dlg) {
      showPage(dlg, QString::fromUtf8(c.page));
      if (c.row)
        clickRow((dlg.*c.grid)(), QString::fromUtf8(c.row));
      runNext([&](QDialog& form) {
        auto* name = form.findChild<QLineEdit*>(QString::fromLatin1(c.nameField));
        ASSERT_NE(name, nullptr);
        if (auto* number = form.findChild<QSpinBox*>(QStringLiteral("NumberTypeDrv")))
          testsupport::typeInto(number, QStringLiteral("7"));
        // A new bit has to be given its driver and number as well, here bit 10 of OUT0. An edited
        // one brings both along from the row that was chosen.
        if (QByteArray(c.button) == "AddPinButton") {
          auto* driver = form.findChild<QComboBox*>(QStringLiteral("DrvComboBox"));
          pickItem(driver, int(driver->findText(QStringLiteral("OUT0"))));
          testsupport::typeInto(form.findChild<QSpinBox*>(QStringLiteral("BitEdit")), QStringLiteral("10"));
        }
        for (const auto& [bad, text] : kUnstorableNames) {
          SCOPED_TRACE(bad.toStdString());
          testsupport::typeInto(name, bad);
          testsupport::keyClick(Qt::Key_Return);
          settle();
          ASSERT_TRUE(form.isVisible()) << "the editor stays open for a correction";
          EXPECT_EQ(ui.lastText().toStdString(), text.toStdString());
          // The field keeps the refused text to the letter, blanks included: if " Z" were trimmed
          // on the way, the user could not see what the message is about.
          EXPECT_EQ(name->text().toStdString(), bad.toStdString());
        }
        testsupport::typeInto(name, QString::fromUtf8(c.good));
        testsupport::keyClick(Qt::Key_Return);
        settle();
        EXPECT_FALSE(form.isVisible());
      });
      clickButton(dlg, c.button);
      // The grid must show the new name while the dialog is still open, before OK hands the table
      // over.
      EXPECT_TRUE(Names(static_cast<DriversGridModel*>((dlg.*c.grid)()->model())).contains(QString::fromUtf8(c.good)));
      clickButton(dlg, "ButtonOk");
    });
    // Nothing but the refusals: the table was written whole.
    EXPECT_EQ(ui.texts().join(u'\n').toStdString(), UnstorableRefusals().join(u'\n').toStdString());
  }
  const QStringList names = TableNames(master());
  for (const Case& c : cases)
    EXPECT_TRUE(names.contains(QString::fromUtf8(c.good))) << c.good;
  // The last case renamed X3 to X3_1, so the old name has to be gone and not stand beside the new
  // one.
  EXPECT_FALSE(names.contains(QStringLiteral("X3")));
  for (const auto& [bad, text] : kUnstorableNames)
    EXPECT_FALSE(names.contains(bad)) << bad.toStdString();
  TDriversInfo onDisk;
  ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
  // All the names are compared in their order. A name that the file changed, dropped or read as
  // something else would make the two lists differ.
  EXPECT_EQ(TableNames(onDisk).join(u' ').toStdString(), names.join(u' ').toStdString());
}

TEST_F(DriversTableSession, TheDriverPinRefusesANewNameTheTableFileCannotKeep)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TDriver* pin = DriverPin(child, QStringLiteral("X1"));
  ASSERT_NE(pin, nullptr);
  // Taken before the dialog opens, for a comparison byte for byte at the end: a refusal must not
  // cause the table to be written, not even with the same content.
  const QByteArray onDisk = readFile(projectFile(QStringLiteral("sample.btb")));
  doubleClickIntoDialog(paintBox(child), CentreOf(child, *pin), [&](QDialog& d) {
    auto& form = static_cast<TForm5&>(d);
    ASSERT_EQ(form.NameEdit->currentText(), QStringLiteral("X1"));
    for (const auto& [bad, text] : kUnstorableNames) {
      SCOPED_TRACE(bad.toStdString());
      // The refused name of the round before is still in the field, so it is selected for the next
      // one to replace it.
      pressKey(Qt::Key_A, Qt::ControlModifier);
      typeKeys(bad);
      settle();  // the list that typing dropped down is up and has the keys
      pressKey(Qt::Key_Return);
      settle();
      ASSERT_TRUE(d.isVisible()) << "the dialog stays open for a correction";
      EXPECT_EQ(ui.lastText().toStdString(), text.toStdString());
      EXPECT_EQ(form.NameEdit->currentText().toStdString(), bad.toStdString());
    }
    // The user leaves the pin as it was.
    while (QApplication::activePopupWidget() != nullptr)
      pressKey(Qt::Key_Escape);
    // The loop above has closed the lists that typing opened, so this Esc reaches the dialog and
    // ends it without applying anything.
    testsupport::keyClick(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(ui.texts().join(u'\n').toStdString(), UnstorableRefusals().join(u'\n').toStdString())
      << "nothing is asked about a name that is refused";
  EXPECT_EQ(pin->Name.toStdString(), "X1");
  // Shows that no half of a rename was carried out: the old signal is still in the table and none
  // of the refused names has joined it.
  EXPECT_GE(master().IndexOfBit(QStringLiteral("X1")), 0);
  for (const auto& [bad, text] : kUnstorableNames)
    EXPECT_EQ(master().IndexOfBit(bad), -1) << bad.toStdString();
  EXPECT_EQ(readFile(projectFile(QStringLiteral("sample.btb"))), onDisk);
}

// A connector's new name goes into the table as a connector signal, which
// the table file keeps under that name: one it would not give back, or no
// name at all, is refused where it is typed, by "Применить" (Enter) and by
// "В отладчик", and the dialog stays open with it.
TEST_F(DriversTableSession, TheConnectorRefusesANewNameTheTableFileCannotKeep)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TDriver* connector = nullptr;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    if (TScheme::IsConnector(e) && e->Name == QStringLiteral("C_DONE"))
      connector = static_cast<Entitys::TDriver*>(e);
  }
  ASSERT_NE(connector, nullptr);
  // The connector signals as they are before the dialog, to be compared with those after it.
  QStringList connectorSignals;
  master().GetVarBitList(connectorSignals);
  const QByteArray onDisk = readFile(projectFile(QStringLiteral("sample.btb")));
  std::vector<std::pair<QString, QString>> refused(std::begin(kUnstorableNames), std::end(kUnstorableNames));
  // The empty name has a text of its own. With it there are six names, each tried by Enter and by
  // the debugger button, so twelve messages are expected in all.
  refused.emplace_back(QString(), QStringLiteral("Ошибка при вводе параметров!!!"));
  QStringList told;
  doubleClickIntoDialog(paintBox(child), CentreOf(child, *connector), [&](QDialog& d) {
    auto& form = static_cast<TForm9&>(d);
    ASSERT_EQ(form.NameBox->currentText(), QStringLiteral("C_DONE"));
    for (const auto& [bad, text] : refused) {
      for (const bool toDebugger : {false, true}) {
        SCOPED_TRACE(bad.toStdString() + (toDebugger ? " / В отладчик" : " / Enter"));
        // The round before may have ended with a click on another button, so the focus is brought
        // back to the name field before any key is sent.
        testsupport::mouseClick(form.NameBox);
        pressKey(Qt::Key_A, Qt::ControlModifier);
        // Needed for the empty name, for which no key follows: without Delete the old text would
        // merely stay selected and would be accepted as it is.
        pressKey(Qt::Key_Delete);
        typeKeys(bad);
        if (toDebugger)
          testsupport::mouseClick(form.btAddToDebug);
        else
          pressKey(Qt::Key_Return);
        settle();
        ASSERT_TRUE(d.isVisible()) << "the dialog stays open for a correction";
        EXPECT_EQ(ui.lastText().toStdString(), text.toStdString());
        EXPECT_EQ(form.NameBox->currentText().toStdString(), bad.toStdString());
        // Gathered in the order of the attempts and compared with all the messages at the end,
        // which rules out a second message for the same attempt.
        told << text;
      }
    }
    // The user leaves the connector as it was.
    testsupport::keyClick(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(ui.texts().join(u'\n').toStdString(), told.join(u'\n').toStdString());
  EXPECT_EQ(connector->Name.toStdString(), "C_DONE");
  QStringList now;
  master().GetVarBitList(now);
  EXPECT_EQ(now.join(u' ').toStdString(), connectorSignals.join(u' ').toStdString());
  // A change kept in memory and not yet saved would go unnoticed by the comparison of the file, so
  // the table's own mark is asked as well.
  EXPECT_FALSE(master().IsModified());
  EXPECT_EQ(readFile(projectFile(QStringLiteral("sample.btb"))), onDisk);
}

// The name X6 belongs to an existing signal, which brings its driver and bit into the dialog. Once
// IN0 has only 4 bits, numbered 0 to 3, bit 6 no longer fits and the table objects with a message.
// The pin nevertheless takes the name, the driver and the bit, while the table and its file stay
// as they were.
TEST_F(DriversTableSession, ASignalTheTableRefusesForItsPinStillNamesThePinAndLeavesTheTable)
{
  // IN0 is cut to 4 bits; its signals X4 … X15 stay in the table.
  withTable([&](TPinDriverDlg& dlg) {
    showPage(dlg, QStringLiteral("Драйвера"));
    clickRow(dlg.DriverGrid(), QStringLiteral("IN0"));
    runNext([&](QDialog& form) {
      testsupport::typeInto(form.findChild<QSpinBox*>(QStringLiteral("bitEdit")), QStringLiteral("4"));
      clickButton(form, "Button1");
    });
    clickButton(dlg, "EditDriverButton");
    clickButton(dlg, "ButtonOk");
  });
  struct Signal {
    QString driver;
    int bit = -1;
    QString comment;
  };
  const auto signal = [this](const QString& name) {
    Signal s;
    // FindBit answers 1 when it has the name and hands the rest back through its arguments. The
    // check is not a fatal one, as the lambda has to return a value; the same lambda reads the
    // signals before and after the dialog.
    EXPECT_EQ(master().FindBit(name, s.driver, s.bit, s.comment), 1) << name.toStdString();
    return s;
  };
  const Signal x6 = signal(QStringLiteral("X6"));
  const Signal x1 = signal(QStringLiteral("X1"));
  // Makes sure of the situation under test: the signal must lie outside the bits 0 to 3 that the
  // driver now has, or no refusal would be due.
  ASSERT_EQ(x6.bit, 6);
  const QByteArray onDisk = readFile(projectFile(QStringLiteral("sample.btb")));
  // Drops whatever was said while the driver was being cut down, so that the later check counts
  // only what the pin's dialog tells.
  ui.messages.clear();

  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TDriver* pin = DriverPin(child, QStringLiteral("X1"));
  ASSERT_NE(pin, nullptr);
  doubleClickIntoDialog(paintBox(child), CentreOf(child, *pin), [&](QDialog& d) {
    auto& form = static_cast<TForm5&>(d);
    typeKeys(QStringLiteral("X6"));  // over the name, which the dialog selects
    EXPECT_EQ(form.DrvComboBox->currentText(), QStringLiteral("IN0"));
    EXPECT_EQ(testsupport::spinValue(form.BitEdit), 6);
    EXPECT_FALSE(form.DrvComboBox->isEnabled() || form.BitEdit->isEnabled()) << "nothing there to correct";
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_FALSE(d.isVisible()) << "the dialog closes with OK all the same";
    // Gets rid of a dialog that stayed open against the expectation, so that the test can go on
    // and report the rest.
    if (d.isVisible())
      clickButton(d, "Button2");
  });
  EXPECT_EQ(ui.texts().join(u'\n').toStdString(), " Слишком большой номер бита для этого драйвера! ");
  EXPECT_EQ(pin->Name.toStdString(), "X6");
  EXPECT_EQ(pin->GetDriverName().toStdString(), "IN0");
  EXPECT_EQ(pin->GetBitNumber(), 6);
  // The pin's name, driver and bit are part of the scheme, so the change has to mark the scheme as
  // modified even though the table is not.
  EXPECT_TRUE(child->Scheme->IsModified());
  // Both signals are looked at: X6, which the pin now names, and X1, which it named before and
  // which must neither vanish nor move to the other's place.
  for (const auto& [name, before] : {std::pair{QStringLiteral("X6"), x6}, std::pair{QStringLiteral("X1"), x1}}) {
    SCOPED_TRACE(name.toStdString());
    const Signal now = signal(name);
    EXPECT_EQ(std::tie(now.driver, now.bit, now.comment), std::tie(before.driver, before.bit, before.comment));
  }
  EXPECT_EQ(readFile(projectFile(QStringLiteral("sample.btb"))), onDisk);
}

// A spin box silently limits a value to its range. If the editor kept its 0 to 100 for this type,
// the number 150 would turn into 100 on opening, and a mere change of the name would store that.
TEST_F(DriversTableSession, EditingATypeNumberedAboveTheEditorsRangeKeepsItsNumber)
{
  const QString wide = projectFile(QStringLiteral("широкий.btb"));
  ASSERT_TRUE(writeFile(wide, TableFile(QStringLiteral("[Type driver]\nDI=1,0\nWIDE=150,0\n"))));
  // Queued for the file dialog that the "Открыть" button brings up inside the script.
  ui.fileNames.push_back(wide);
  withTable([&](TPinDriverDlg& dlg) {
    clickButton(dlg, "Button6");  // "Открыть"
    // The opened file has replaced the sample's table in the dialog, with its two types in the
    // order of the file. This is fatal, as the next step clicks on one of them.
    ASSERT_EQ(Names(static_cast<DriversGridModel*>(dlg.TypeDriverGrid()->model())),
              (QStringList{QStringLiteral("DI"), QStringLiteral("WIDE")}));
    clickRow(dlg.TypeDriverGrid(), QStringLiteral("WIDE"));
    answerNext([&](QDialog& form) {
      EXPECT_EQ(form.findChild<QSpinBox*>(QStringLiteral("NumberTypeDrv"))->value(), 150);
      retype(form.findChild<QLineEdit*>(QStringLiteral("NameTypeDrv")), QStringLiteral("WIDE2"));
      clickButton(form, "Button1");
    });
    clickButton(dlg, "EditTypeDrvButton");
    // A new type is offered the usual numbers again; the user adds none.
    answerNext([&](QDialog& form) {
      const auto* number = form.findChild<QSpinBox*>(QStringLiteral("NumberTypeDrv"));
      // A range widened for the type edited just before must not carry over to the editor for a
      // new one.
      EXPECT_EQ(number->minimum(), 0);
      EXPECT_EQ(number->maximum(), 100);
      clickButton(form, "Button2");
    });
    clickButton(dlg, "AddTypeDrvButton");
    clickButton(dlg, "ButtonOk");
  });
  int number = 0;
  bool readOnly = true;
  ASSERT_EQ(master().FindType(QStringLiteral("WIDE2"), number, readOnly), 1);
  EXPECT_EQ(number, 150);
  EXPECT_FALSE(readOnly);
}

TEST_F(DriversTableSession, SavingUnderANameWithoutSuffixAsksBeforeReplacingTheFinalFile)
{
  const QString typed = projectFile(QStringLiteral("копия"));
  // The suffix is added to the name after the user has chosen it, so the file that would be
  // overwritten is not the one he typed. Only a question about this final name can protect it.
  const QString written = typed + QStringLiteral(".btb");
  const QByteArray old = TableFile(QStringLiteral("[Bits]\nOLD=IN0,0,\n"));
  ASSERT_TRUE(writeFile(written, old));
  withTable([&](TPinDriverDlg& dlg) {
    // The same name is given for two attempts, with No as the first answer and Yes as the second.
    // The file must be unchanged after the first; an empty list of answers shows that the second
    // attempt asked as well.
    ui.fileNames = {typed, typed};
    ui.answers = {Ui::mrNo, Ui::mrYes};
    clickButton(dlg, "Button7");  // "Сохранить"
    EXPECT_EQ(ui.lastText(), QStringLiteral("Файл ") + written + QStringLiteral(" уже существует.\nЗаменить?"));
    EXPECT_EQ(readFile(written), old);
    clickButton(dlg, "Button7");
    EXPECT_TRUE(ui.answers.empty());
  });
  TDriversInfo saved;
  ASSERT_TRUE(saved.LoadFromFile(written));
  EXPECT_EQ(saved.GetBitCount(), master().GetBitCount());
  // The file was replaced as a whole and not merged: the signal it held before is gone.
  EXPECT_EQ(saved.IndexOfBit(QStringLiteral("OLD")), -1);
}

TEST_F(DriversTableSession, TheSignalsStandOnTheirOwnAllOutputsTab)
{
  withTable([&](TPinDriverDlg& dlg) {
    showPage(dlg, QStringLiteral("Выводы"));
    auto* tabs = dlg.findChild<QTabWidget*>(QStringLiteral("SignalTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Все выходы"));
    // The grid is the tab's page itself, with no other widget around it.
    EXPECT_EQ(tabs->widget(0), dlg.SignalGrid());
    EXPECT_TRUE(dlg.SignalGrid()->isVisible());
    EXPECT_EQ(Names(dlg.SignalModel()).size(), 18);
  });
}

TEST_F(DriversTableSession, TheDriverPinsNameListDropsDownWhileTypingAndCompletesNothing)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TDriver* pin = nullptr;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    if (TScheme::IsDriverPin(e)) {
      pin = static_cast<Entitys::TDriver*>(e);
      break;
    }
  }
  ASSERT_NE(pin, nullptr);
  bool opened = false;
  answerNext([&](QDialog& d) {
    opened = true;
    auto& form = static_cast<TForm5&>(d);
    d.activateWindow();
    // The focus and the keys depend on the dialog being the active window, which the window system
    // grants only a moment after it is shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(form.NameEdit->hasFocus());
    // The list meant here is the one of the field's completer, which opens while typing, and not
    // the one behind the arrow of the box.
    QAbstractItemView* list = form.NameEdit->completer()->popup();
    EXPECT_FALSE(list->isVisible());
    typeKeys(QStringLiteral("X"));
    EXPECT_TRUE(list->isVisible()) << "the list drops down at the first key";
    EXPECT_EQ(form.NameEdit->currentText(), QStringLiteral("X"));
    EXPECT_FALSE(list->currentIndex().isValid()) << "no entry is chosen for the user";
    // The name is now that of a signal in the table, so the driver and the bit follow from it: X5
    // stands for bit 5 of IN0.
    typeKeys(QStringLiteral("5"));
    EXPECT_EQ(form.NameEdit->currentText(), QStringLiteral("X5"));
    EXPECT_EQ(form.DrvComboBox->currentText(), QStringLiteral("IN0"));
    EXPECT_EQ(testsupport::spinValue(form.BitEdit), 5);
    typeKeys(QStringLiteral("9"));
    // The first Esc goes to the open list and closes just that. The second, sent after the list
    // has gone, closes the dialog.
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form.NameEdit->currentText(), QStringLiteral("X59")) << "nothing is completed";
    EXPECT_TRUE(d.isVisible()) << "Esc closes only the list";
    // The user leaves the pin as it was.
    testsupport::keyClick(Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  const QPoint centre(pin->GetX() + pin->GetWidth() / 2, pin->GetY() + pin->GetHeight() / 2);
  doubleClick(paintBox(child), centre * child->GetZoom() / 100);
  // The checks above sit in a script that runs only when the dialog opens. Without this one, a
  // double click that missed the pin would let the test pass with nothing tested.
  EXPECT_TRUE(opened);
}

TEST_F(DriversTableSession, ProjectPropertiesKeepTheTableEditsAppliedWithoutSaving)
{
  withTable([&](TPinDriverDlg& dlg) {
    showPage(dlg, QStringLiteral("Выводы"));
    answerNext([&](QDialog& form) {
      retype(form.findChild<QLineEdit*>(QStringLiteral("NameEdit")), QStringLiteral("NEW_BIT"));
      typeText(form.findChild<QComboBox*>(QStringLiteral("DrvComboBox")), QStringLiteral("IN0"));
      retype(form.findChild<QSpinBox*>(QStringLiteral("BitEdit")), QStringLiteral("12"));
      retype(form.findChild<QLineEdit*>(QStringLiteral("ComentEdit")), QStringLiteral("новый"));
      clickButton(form, "Button1");
    });
    clickButton(dlg, "AddPinButton");
    // Closing an edited table by "Отменить" asks whether to apply the edits. Yes puts them into
    // the table in use without writing the file, which is the state this test needs.
    ui.answers.push_back(Ui::mrYes);  // " Применить? "
    clickButton(dlg, "ButtonCancel");
  });
  ASSERT_GE(master().IndexOfBit(QStringLiteral("NEW_BIT")), 0);
  const QByteArray onDisk = readFile(projectFile(QStringLiteral("sample.btb")));
  // Confirms that the new bit exists in memory only. Were the project's properties to read the
  // table from its file again on OK, the bit would be lost, and the checks below would show it.
  ASSERT_FALSE(onDisk.contains("NEW_BIT"));

  answerNext([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства проекта"));
    clickButton(d, "OKBtn");
  });
  choose(frame().OptionProjectAction);
  EXPECT_GE(master().IndexOfBit(QStringLiteral("NEW_BIT")), 0);
  withTable([&](TPinDriverDlg& dlg) { EXPECT_TRUE(Names(dlg.SignalModel()).contains(QStringLiteral("NEW_BIT"))); });
  EXPECT_EQ(readFile(projectFile(QStringLiteral("sample.btb"))), onDisk);
}

TEST_F(DriversTableSession, ProjectPropertiesReadAnotherTableFileOnlyWhenItIsOne)
{
  struct Case {
    const char* what;
    const char* file;
    QByteArray bytes;
    QString bit;      // a bit the master holds afterwards
    QString message;  // what the user was told, if anything
    bool taken;
  };
  // The refused file first: the sample's table is still the one in use.
  const Case cases[] = {
      {"no table file", "чужой файл.btb", QByteArray("[Settings]\r\nuser=me\r\n"), QStringLiteral("X0"),
       QStringLiteral("Это не файл таблицы драйверов"), false},
      {"a table file", "другая таблица.btb",
       TableFile(QStringLiteral("[Type driver]\nT=3,0\n[Drivers]\nD=T,0,0,8,0\n[Bits]\nOTHER=D,0,\n")),
       QStringLiteral("OTHER"), QString(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = projectFile(QString::fromUtf8(c.file));
    ASSERT_TRUE(writeFile(path, c.bytes));
    // The path in force before the attempt. A refused file must leave the project with this one
    // and not with the path that was typed.
    const QString before = frame().Project->GetBitTableFile();
    ui.messages.clear();
    answerNext([&](QDialog& d) {
      retype(d.findChild<QLineEdit*>(QStringLiteral("BitTableFileName")), path);
      clickButton(d, "OKBtn");
    });
    choose(frame().OptionProjectAction);
    // The bit tells which table is in use: X0 is the sample's and OTHER stands only in the file
    // written here.
    EXPECT_GE(master().IndexOfBit(c.bit), 0);
    EXPECT_EQ(frame().Project->GetBitTableFile(), c.taken ? path : before);
    // With no message the joined text is empty, which equals the null string given for the file
    // that is accepted.
    EXPECT_EQ(ui.texts().join(u'\n'), c.message);
  }
}

TEST_F(DriversTableSession, ARefusedBitKeepsItsEditorOpenWithWhatWasTyped)
{
  const QString tooLarge = QStringLiteral(" Слишком большой номер бита для этого драйвера! ");
  struct Case {
    const char* what;
    const char* button;
    const char* name;  // typed into the name field
    int number;        // a free bit of IN0, typed after the refusal
  };
  // IN0 carries 16 bits: 16 is one too many.
  const Case cases[] = {{"a new bit", "AddPinButton", "NEW_BIT", 15}, {"an edited bit", "EditPinButton", "X3_NEW", 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    const QString name = QString::fromUtf8(c.name);
    withTable([&](TPinDriverDlg& dlg) {
      showPage(dlg, QStringLiteral("Выводы"));
      clickRow(dlg.SignalGrid(), QStringLiteral("X3"));
      runNext([&](QDialog& form) {
        auto* nameEdit = form.findChild<QLineEdit*>(QStringLiteral("NameEdit"));
        auto* driver = form.findChild<QComboBox*>(QStringLiteral("DrvComboBox"));
        auto* bit = form.findChild<QSpinBox*>(QStringLiteral("BitEdit"));
        retype(nameEdit, name);
        pickItem(driver, int(driver->findText(QStringLiteral("IN0"))));
        retype(bit, QStringLiteral("16"));
        QTest::keyClick(focused(), Qt::Key_Return);
        settle();
        EXPECT_EQ(ui.texts(), QStringList{tooLarge});
        ASSERT_TRUE(form.isVisible()) << "the editor stays open for a correction";
        // The editor itself must be the modal window again, with no message box left over it, or
        // the keys below would not reach it.
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        EXPECT_EQ(nameEdit->text(), name);
        EXPECT_EQ(driver->currentText(), QStringLiteral("IN0"));
        EXPECT_EQ(bit->value(), 16);
        // Only the number is typed again. The name and the driver go in as the refusal left them,
        // which is the use of keeping the editor open.
        retype(bit, QString::number(c.number));
        QTest::keyClick(focused(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(form.isVisible());
      });
      clickButton(dlg, c.button);
      EXPECT_TRUE(Names(dlg.SignalModel()).contains(name));
      clickButton(dlg, "ButtonOk");
    });
    QString driver;
    int number = -1;
    QString comment;
    ASSERT_EQ(master().FindBit(name, driver, number, comment), 1);
    EXPECT_EQ(driver, QStringLiteral("IN0"));
    EXPECT_EQ(number, c.number);
    // Still the one refusal: the corrected bit was taken without a further word.
    EXPECT_EQ(ui.texts(), QStringList{tooLarge});
  }
  EXPECT_EQ(master().IndexOfBit(QStringLiteral("X3")), -1) << "the edit renamed X3";
}

TEST_F(DriversTableSession, EachPagePrintsIntoAPdfFileChosenInThePrintDialog)
{
  struct Case {
    const char* page;
    QTableView* (TPinDriverDlg::*grid)() const;
    const char* row;
    const char* button;
    const char* file;
    const char* line;  // a line of the listing, blanks simplified
  };
  const Case cases[] = {
      {"Типы драйверов", &TPinDriverDlg::TypeDriverGrid, "DI", "PrintTypeDrvButton", "типы.pdf",
       "Имя: DI Номер типа: 1"},
      {"Драйвера", &TPinDriverDlg::DriverGrid, "IN0", "PrintDriverButton", "драйвера.pdf",
       "Имя: IN0 Драйвер: DI Тип: in Адрес: 0х100 Бит: 16"},
      {"Выводы", &TPinDriverDlg::SignalGrid, "X3", "PrintPinButton", "выводы.pdf", "Имя: X3 [IN0.3] Ком-й: Вход 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const QString pdf = dir.file(QString::fromUtf8(c.file));
    withTable([&](TPinDriverDlg& dlg) {
      showPage(dlg, QString::fromUtf8(c.page));
      clickRow((dlg.*c.grid)(), QString::fromUtf8(c.row));
      ui.dialogs.push_back(printInto(pdf));
      clickButton(dlg, c.button);
    });
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    const QByteArray bytes = readFile(pdf);
    EXPECT_EQ(testsupport::pdfPages(bytes), 1);
    // The text stands in the file as glyph numbers in packed streams, so a search of the raw bytes
    // for a line of the listing would find nothing. It has to be read back first.
    const QString text = PdfText(bytes);
    // The listing is headed by the title of the page and the project's name as the frame shows it.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.page) + u' ' + frame().ProjNameLabel->text()))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.line))) << text.toStdString();
  }
}

namespace {

// The program started from a folder of its own, which a new project's
// files must not go into unless the user names it.
class NewProjectTable : public DriversTableSession
{
protected:
  void SetUp() override
  {
    // The current folder must be changed before the base class starts the program, since the first
    // values of "Новый проект" are placed in the folder that is current then. The old one is kept
    // for the end of the test.
    m_cwd = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(startFolder()));
    QDir::setCurrent(startFolder());
    DriversTableSession::SetUp();
  }
  void TearDown() override
  {
    DriversTableSession::TearDown();
    // The current folder belongs to the whole process, so the tests that come after would
    // otherwise run in this one. It also lies in the temporary folder, and Windows does not remove
    // a folder that is current.
    QDir::setCurrent(m_cwd);
  }
  QString startFolder() const { return dir.file(QStringLiteral("программа")); }

private:
  QString m_cwd;
};

}  // namespace

// "Новый проект" with the path typed into "Путь и имя файла проекта": the
// folder, the name and the table file follow the typed path when the field
// is left (by Tab) or the dialog's Enter takes it at once, whatever the
// dialog showed before (its first values, or another project's after
// "Свойства"); a type added in the new project's "Сигналы" goes into the new
// project's own table, and no other file changes.
TEST_F(NewProjectTable, ATypedPathPlacesTheNewProjectsFilesAndItsTable)
{
  struct Case {
    const char* what;
    bool propertiesFirst;  // "Свойства" of the open project shown first
    bool leaveByTab;       // else Enter in the path field
    const char* folder;
    const char* file;
    bool bare;  // the file's name typed alone: the folder is the current one
    const char* name;
    const char* type;  // added in "Сигналы", under its own number
    const char* number;
  };
  const Case cases[] = {
      {"nothing shown before", false, true, "первый проект", "Токарный.v2.qvp", false, "Токарный", "LATHE", "7"},
      {"after the properties of another project", true, false, "второй проект", "Фрезерный.qvp", false, "Фрезерный", "MILL", "8"},
      {"a name without its extension", true, false, "третий проект", "Сверлильный", false, "Сверлильный", "DRILL", "9"},
      // The program works in the folder of the project it made last.
      {"a bare name", false, true, "третий проект", "Расточной.qvp", true, "Расточной", "BORE", "10"},
  };
  // The cases share one session. The project that one makes is the open project of the next, whose
  // table must then stay untouched, and the bare name depends on the case before it having made
  // its folder the current one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    const QString folder = dir.file(QString::fromUtf8(c.folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QString::fromUtf8(c.file);
    if (c.bare) {
      // Compared as QFileInfo, so that two spellings of one folder count as the same.
      ASSERT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(folder));
    }
    const QString typed = c.bare ? file : QDir(folder).filePath(file);
    // The extension is added only where it is missing: "Сверлильный" becomes "Сверлильный.qvp",
    // and "Расточной.qvp" stays as it is.
    const QString projectFile =
        QDir(folder).filePath(file.endsWith(QLatin1String(".qvp")) ? file : file + QStringLiteral(".qvp"));
    const QString name = QString::fromUtf8(c.name);
    // The table takes the project's name, which ends at the first dot of the file's name:
    // "Токарный.v2.qvp" gives the name "Токарный" and the table "Токарный.btb".
    const QString table = QDir(folder).filePath(name + QStringLiteral(".btb"));
    // The open project's table stays as it is.
    const QString otherTable = QFileInfo(frame().Project->GetBitTableFile()).absoluteFilePath();
    const QByteArray otherBytes = readFile(otherTable);
    // A file that could not be read would give empty bytes both now and later, and the comparison
    // at the end would then prove nothing.
    ASSERT_FALSE(otherBytes.isEmpty()) << otherTable.toStdString();

    if (c.propertiesFirst) {
      answerNext([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства проекта"));
        testsupport::keyClick(Qt::Key_Return);
      });
      choose(frame().OptionProjectAction);
    }
    answerNext([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Новый проект"));
      auto* path = d.findChild<QLineEdit*>(QStringLiteral("PathProjectNameEdit"));
      auto* nameEdit = d.findChild<QLineEdit*>(QStringLiteral("ProjectNameEdit"));
      auto* folderEdit = d.findChild<QLineEdit*>(QStringLiteral("QvcaDirEdit"));
      auto* tableEdit = d.findChild<QLineEdit*>(QStringLiteral("BitTableFileName"));
      ASSERT_TRUE(path && nameEdit && folderEdit && tableEdit);
      ASSERT_TRUE(tabOnto(*path));
      testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
      testsupport::typeText(typed);
      ASSERT_EQ(path->text().toStdString(), typed.toStdString());
      // Leaving by Tab lets the derived fields be seen in the dialog before it is accepted. In the
      // other cases Enter is pressed in the path field itself, and only the project that results
      // shows whether the path was taken over in time.
      if (c.leaveByTab) {
        testsupport::keyClick(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), path);
        EXPECT_EQ(path->text().toStdString(), projectFile.toStdString());
        EXPECT_EQ(nameEdit->text().toStdString(), name.toStdString());
        EXPECT_EQ(folderEdit->text().toStdString(), folder.toStdString());
        EXPECT_EQ(tableEdit->text().toStdString(), table.toStdString());
        // Enter is then pressed in another field, so that accepting the dialog is a step separate
        // from leaving the path.
        ASSERT_TRUE(tabOnto(*nameEdit));
      }
      testsupport::keyClick(Qt::Key_Return);
    });
    choose(frame().NewProject1);
    ASSERT_NE(frame().Project, nullptr);
    ASSERT_EQ(frame().Project->FileName.toStdString(), projectFile.toStdString()) << ui.texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(projectFile).isFile());
    EXPECT_EQ(frame().Project->Name.toStdString(), name.toStdString());
    EXPECT_EQ(QFileInfo(frame().Project->GetOutputDir()).absoluteFilePath().toStdString(),
              QFileInfo(folder).absoluteFilePath().toStdString());
    EXPECT_EQ(QFileInfo(frame().Project->GetBitTableFile()).absoluteFilePath().toStdString(),
              QFileInfo(table).absoluteFilePath().toStdString());

    const QString type = QString::fromUtf8(c.type);
    withTable([&](TPinDriverDlg& dlg) {
      showPage(dlg, QStringLiteral("Типы драйверов"));
      answerNext([&](QDialog& form) {
        testsupport::typeInto(form.findChild<QLineEdit*>(QStringLiteral("NameTypeDrv")), type);
        testsupport::typeInto(form.findChild<QSpinBox*>(QStringLiteral("NumberTypeDrv")), QString::fromLatin1(c.number));
        clickButton(form, "Button1");
      });
      clickButton(dlg, "AddTypeDrvButton");
      clickButton(dlg, "ButtonOk");
    });
    TDriversInfo onDisk;
    EXPECT_TRUE(onDisk.LoadFromFile(table)) << ui.texts().join(u'\n').toStdString();
    QStringList types;
    onDisk.GetTypeNames(types);
    // The added type must be the only one: the new project's table starts empty and takes over
    // nothing from the project that was open.
    EXPECT_EQ(types.join(u' ').toStdString(), type.toStdString());
    EXPECT_EQ(readFile(otherTable), otherBytes) << "the other project's table was written";
    EXPECT_TRUE(QDir(startFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
        << QDir(startFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
  }
}

namespace {

// What "Новый проект" shows when it opens.
struct NewProjectShown {
  QString path, name, folder, table;
  int iterations = 0;
  bool archive = false;

  // Puts the fields into one line, so that one comparison covers them all and a failure shows the
  // whole state of the dialog at once.
  std::string text() const
  {
    return QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6")
        .arg(path, name, folder, table)
        .arg(iterations)
        .arg(archive ? QStringLiteral("архив") : QStringLiteral("без архива"))
        .toStdString();
  }
};

// Copies the values out, so that they can be compared after the dialog has closed. Tests call it
// before they type when they want what the dialog opened with.
NewProjectShown ShownIn(QDialog& d)
{
  NewProjectShown shown;
  // Each field's object name is paired with the place its text goes to. A field that is missing is
  // reported and leaves its place empty, and the others are still read.
  for (auto [field, value] : {std::pair{"PathProjectNameEdit", &shown.path}, std::pair{"ProjectNameEdit", &shown.name},
                              std::pair{"QvcaDirEdit", &shown.folder}, std::pair{"BitTableFileName", &shown.table}}) {
    auto* edit = d.findChild<QLineEdit*>(QLatin1String(field));
    EXPECT_NE(edit, nullptr) << field;
    if (edit)
      *value = edit->text();
  }
  // Unlike the text fields, a missing spin box or check box is not reported here; the value then
  // stays at 0 or false.
  if (auto* spin = d.findChild<QSpinBox*>(QStringLiteral("NumIter")))
    shown.iterations = spin->value();
  if (auto* box = d.findChild<QAbstractButton*>(QStringLiteral("cbCreateArchieve")))
    shown.archive = box->isChecked();
  return shown;
}

// Replaces the text of the dialog's field as a user does: a click on it,
// then keys.
void TypeOver(QDialog& d, const char* field, const QString& text)
{
  // Looked up as a plain widget, so that the same helper serves line edits and spin boxes.
  auto* target = d.findChild<QWidget*>(QLatin1String(field));
  ASSERT_NE(target, nullptr) << field;
  testsupport::typeInto(target, text);
}

}  // namespace

// "Новый проект" opens with what the last new project's dialog showed, at
// first its defaults in the folder the program started from: never with the
// open project's file, name and table that "Свойства" showed in between (OK
// at once would aim the new project at the open project's own file).
TEST_F(NewProjectTable, ANewProjectStartsFromTheLastNewProjectsValuesNotTheOpenProjects)
{
  const QString start = startFolder();
  const NewProjectShown defaults{start + QStringLiteral("/MyNewProject.qvp"), QStringLiteral("MyNewProject"), start,
                                 start + QStringLiteral("/MyNewProject.btb"), 4, true};
  const QString folder = dir.file(QStringLiteral("новый проект"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const NewProjectShown made{QDir(folder).filePath(QStringLiteral("Токарный.qvp")), QStringLiteral("Токарный"), folder,
                             QDir(folder).filePath(QStringLiteral("Токарный.btb")), 7, false};
  // "Свойства" of the open project, its iterations changed, then OK.
  const auto properties = [&](const char* iterations) {
    answerNext([iterations](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства проекта"));
      TypeOver(d, "NumIter", QString::fromLatin1(iterations));
      testsupport::keyClick(Qt::Key_Return);
    });
    choose(frame().OptionProjectAction);
  };

  properties("12");
  NewProjectShown first;
  answerNext([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Новый проект"));
    first = ShownIn(d);
    TypeOver(d, "PathProjectNameEdit", made.path);
    TypeOver(d, "NumIter", QString::number(made.iterations));
    auto* archive = d.findChild<QAbstractButton*>(QStringLiteral("cbCreateArchieve"));
    ASSERT_NE(archive, nullptr);
    // Clicks 8 pixels from the left edge, on the box itself. In a wide widget the middle may lie
    // beyond the label, where a click does not toggle it.
    testsupport::mouseClick(archive, Qt::LeftButton, Qt::NoModifier, QPoint(8, archive->height() / 2));
    EXPECT_FALSE(archive->isChecked());
    testsupport::keyClick(Qt::Key_Return);
  });
  choose(frame().NewProject1);
  // first was read before anything was typed, so it is what the dialog opened with, even though
  // the open project's properties had been shown and changed before.
  EXPECT_EQ(first.text(), defaults.text());
  ASSERT_NE(frame().Project, nullptr);
  ASSERT_EQ(frame().Project->FileName.toStdString(), made.path.toStdString()) << ui.texts().join(u'\n').toStdString();

  // The new project's own properties changed; the next new project starts
  // from what its dialog showed, and Esc leaves the open project as it is.
  properties("20");
  NewProjectShown second;
  answerNext([&](QDialog& d) {
    second = ShownIn(d);
    testsupport::keyClick(Qt::Key_Escape);
  });
  choose(frame().NewProject1);
  // The second dialog shows 7 iterations, as typed into the first one, and not the 20 given to the
  // project since then.
  EXPECT_EQ(second.text(), made.text());
  EXPECT_EQ(frame().Project->FileName.toStdString(), made.path.toStdString());
  // Esc must not carry the dialog's 7 iterations over to the open project.
  EXPECT_EQ(frame().Project->NumIterations, 20);
  EXPECT_EQ(ui.texts().join(u'\n').toStdString(), "");
}

// A folder typed as the new project's path, with its closing separator or
// without, left by Tab or taken by Enter at once, is refused with a message:
// the dialog stays open and nothing is made.
TEST_F(NewProjectTable, AFolderTypedAsTheNewProjectsPathIsRefused)
{
  const QString folder = dir.file(QStringLiteral("np"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString open = frame().Project->FileName;
  struct Case {
    QString typed;
    bool leaveByTab;
  };
  const Case cases[] = {
      {folder + u'/', false},
      {folder + u'/', true},
      {folder, false},
      {QStringLiteral("np/"), true},  // a bare name, in the folder the program works in
  };
  // The last case types "np/" alone, which names the folder only when its parent is the current
  // one. The other cases use full paths and do not depend on this.
  QDir::setCurrent(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + (c.leaveByTab ? ", Tab" : ", Enter"));
    ui.messages.clear();
    bool stayed = false;
    answerNext([&](QDialog& d) {
      TypeOver(d, "PathProjectNameEdit", c.typed);
      if (c.leaveByTab) {
        testsupport::keyClick(Qt::Key_Tab);
        // After Tab has left the path field, Enter is pressed in the name field, so the refusal
        // must not depend on where the focus is.
        ASSERT_TRUE(tabOnto(*d.findChild<QWidget*>(QStringLiteral("ProjectNameEdit"))));
      }
      testsupport::keyClick(Qt::Key_Return);
      settle();
      // Noted before Esc closes the dialog on either outcome, and checked once the script is over.
      stayed = d.isVisible();
      // The path stays as it was typed, with its separator, for the user to add a file name to it.
      EXPECT_EQ(ShownIn(d).path.toStdString(), c.typed.toStdString());
      testsupport::keyClick(Qt::Key_Escape);
    });
    choose(frame().NewProject1);
    EXPECT_TRUE(stayed) << "the dialog took the folder";
    // Exactly one message in both ways: Tab followed by Enter must not tell the user the same
    // thing twice.
    EXPECT_EQ(ui.texts().join(u'\n').toStdString(),
              (c.typed + QStringLiteral(" - это папка.\nУкажите имя файла проекта.")).toStdString());
    ASSERT_NE(frame().Project, nullptr);
    EXPECT_EQ(frame().Project->FileName.toStdString(), open.toStdString());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
        << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
  }
}
