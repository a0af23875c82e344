// The entries of the FTP list and the captions of the FTP menu items.
#include "AppTestSupport.h"

#include "app/FtpConfig.h"
#include "app/MenuItem.h"

#include <QMenu>

#include <gtest/gtest.h>

using apptest::FrameFixture;

TEST(FtpEntry, ReadsEntriesByTheListsRule)
{
  struct Case {
    QString entry;
    QStringList items;
  };
  // Blanks separate items just as semicolons do, so an unquoted CNC 2 becomes two items. Blanks
  // next to a semicolon are dropped. Inside quotes both are ordinary text and a doubled quote
  // means one; an unclosed quote runs to the end. A final semicolon adds an empty item, so a
  // single one gives two, while empty or blank text gives none.
  const Case cases[] = {
      {QStringLiteral("IP62;192.168.1.62;root; ;"),
       {QStringLiteral("IP62"), QStringLiteral("192.168.1.62"), QStringLiteral("root"), QString(), QString()}},
      {QStringLiteral("CNC 2;10.0.0.2;plc;tovel;"),
       {QStringLiteral("CNC"), QStringLiteral("2"), QStringLiteral("10.0.0.2"), QStringLiteral("plc"),
        QStringLiteral("tovel"), QString()}},
      {QStringLiteral("\"CNC 2\";10.0.0.2;plc;\"a \"\"b\"\" ;c\";"),
       {QStringLiteral("CNC 2"), QStringLiteral("10.0.0.2"), QStringLiteral("plc"), QStringLiteral("a \"b\" ;c"),
        QString()}},
      {QStringLiteral("  A ;\tB;;D;"), {QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("D"), QString()}},
      {QStringLiteral("A;B;C;D;E"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                     QStringLiteral("E")}},
      {QStringLiteral("\"open;B"), {QStringLiteral("open;B")}},
      {QStringLiteral("\"q\"x;"), {QStringLiteral("q"), QStringLiteral("x"), QString()}},
      {QString(), {}},
      {QStringLiteral("   "), {}},
      {QStringLiteral(";"), {QString(), QString()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    EXPECT_EQ(FtpEntry::Split(c.entry), c.items);
    // An entry needs exactly five items: four fields and whatever follows the last semicolon,
    // normally nothing. The unquoted CNC 2 entry has six and is no configuration.
    EXPECT_EQ(FtpEntry::Parse(c.entry).has_value(), c.items.size() == 5);
  }
  const std::optional<FtpConfig> blank = FtpEntry::Parse(QStringLiteral("IP62;192.168.1.62;root; ;"));
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->Password, QString()) << "the one-blank password is none";
}

TEST(FtpEntry, EveryConfigurationTheDialogTakesReadsBack)
{
  // Each value holds something that would split or shift the items if written bare: blanks, a
  // semicolon, quotes, a tab or an empty host.
  const FtpConfig configs[] = {
      {QStringLiteral("IP62"), QStringLiteral("192.168.1.62"), QStringLiteral("root"), QStringLiteral(" ")},
      {QStringLiteral("CNC 2"), QStringLiteral("10.0.0.2"), QStringLiteral("plc"), QStringLiteral("to vel")},
      {QStringLiteral("Станок;\"3\""), QStringLiteral("host"), QStringLiteral("u\"ser"), QStringLiteral("p;w")},
      {QStringLiteral(" lead"), QString(), QStringLiteral("\"quoted\""), QStringLiteral("tab\there")},
  };
  for (const FtpConfig& config : configs) {
    SCOPED_TRACE(config.Name.toStdString());
    const QString entry = FtpEntry::Compose(config);
    const std::optional<FtpConfig> back = FtpEntry::Parse(entry);
    ASSERT_TRUE(back) << entry.toStdString();
    EXPECT_EQ(back->Name, config.Name);
    EXPECT_EQ(back->Host, config.Host);
    EXPECT_EQ(back->User, config.User);
    // A password made only of blanks comes back empty, but trimming is just the test for that: the
    // blank inside "to vel" survives.
    EXPECT_EQ(back->Password, config.Password.trimmed().isEmpty() ? QString() : config.Password);
  }
  // Plain fields are written as they always were, so stored lists still read.
  EXPECT_EQ(FtpEntry::Compose(configs[0]), QStringLiteral("IP62;192.168.1.62;root; ;"));
}

TEST(FtpEntry, CaptionsShowNameAndHostButNeverThePassword)
{
  struct Case {
    QString entry;
    QString caption;
  };
  // An entry that does not parse is shown by the text before its first semicolon, so CNC 2 stays
  // whole and no later field leaks out. In the long case 60 letters plus the ten characters of the
  // host part make 70; dots replace the first nine letters, which gives 64.
  const Case cases[] = {
      {QStringLiteral("IP62;192.168.1.62;root; ;"), QStringLiteral("IP62 HOST: [192.168.1.62]")},
      {QStringLiteral("\"CNC 2\";10.0.0.2;plc;tovel;"), QStringLiteral("CNC 2 HOST: [10.0.0.2]")},
      {QStringLiteral("CNC 2;10.0.0.2;plc;tovel;"), QStringLiteral("CNC 2")},
      {QStringLiteral("broken;host;user;secret"), QStringLiteral("broken")},
      {QStringLiteral("lonely"), QStringLiteral("lonely")},
      {QString(60, u'x') + QStringLiteral(";h;u;p;"),
       QStringLiteral("...") + QString(51, u'x') + QStringLiteral(" HOST: [h]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    EXPECT_EQ(FtpEntry::Caption(c.entry), c.caption);
    // This matters for the four-item entry, where the password is present but cannot be recognised
    // as one.
    EXPECT_FALSE(FtpEntry::Caption(c.entry).contains(QLatin1String("secret")));
  }
}

TEST(FtpMenu, CaptionsAndStatesFollowTheSelection)
{
  FrameFixture f;
  // With a project open the project-dependent commands are enabled, so from here on only the FTP
  // selection decides their state.
  f.openProject();
  struct Item {
    const char* name;
    const char16_t* selected;
    const char16_t* unselected;
    bool enabledWhenSelected;
  };
  // Texts are compared exactly, down to the blank that ends the unselected caption of the download
  // command.
  const Item items[] = {
      {"LoadQVCAtoQV", u"Загрузить ПЛК в ЧПУ [IP62]", u"Загрузить ПЛК в ЧПУ", true},
      {"LoadArchToQV", u"Загрузить исходники в ЧПУ [IP62]", u"Загрузить исходники в ЧПУ", true},
      {"DoLoadArchFromQV", u"Скачать исходники из ЧПУ [IP62]", u"Скачать исходники из ЧПУ ", true},
      {"SettingFTP", u"Настроить FTP [IP62]", u"Настроить FTP", true},
  };
  // Selected comes first, so the second pass also proves that the name in brackets is removed
  // again.
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected);
    // The flag is set besides the argument below, because EnableProjectUi() later receives no
    // selection and has to find it in the frame.
    f.form->FtpSelected = selected;
    f.form->UpdateFtpMenuCaptions(QStringLiteral("IP62"), selected);
    QAction* select = f.form->SelectFTP->menuAction();
    EXPECT_EQ(select->text(), selected ? QStringLiteral("Выбрано ЧПУ [IP62]") : QStringLiteral("Выберите ЧПУ"));
    EXPECT_EQ(select->isChecked(), selected);
    for (const Item& item : items) {
      SCOPED_TRACE(item.name);
      auto* entry = f.form->findChild<MenuItem*>(QLatin1String(item.name));
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->text(), QString::fromUtf16(selected ? item.selected : item.unselected));
      // The settings command is left out because it stays enabled without a selection, as the last
      // check of the loop confirms.
      if (entry != f.form->SettingFTP) {
        EXPECT_EQ(entry->itemEnabled(), selected);
      }
    }
    // Opening a project again keeps what the selection allows.
    f.form->EnableProjectUi(true);
    EXPECT_EQ(f.form->LoadQVCAtoQV->itemEnabled(), selected);
    EXPECT_EQ(f.form->LoadArchToQV->itemEnabled(), selected);
    EXPECT_TRUE(f.form->SettingFTP->itemEnabled());
  }
}
