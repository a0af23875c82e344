/*
 * Holds the program settings and moves them between memory and an INI file by means of one table,
 * kSettings, which binds a field to a section and a key caption. LoadFrom, SaveTo and
 * AssignSettings walk that table and choose the conversion by the type of the member pointer, so a
 * field without a row is neither read, written nor copied. The constructor only sets defaults:
 * InitModuleCreate has to be called to read the file, and InitModuleDestroy to write it.
 */
#include "settings/InitApp.h"

#include "platform/IniFile.h"
#include "settings/KXStrList.h"
#include "settings/SharedConsts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <variant>

// The constructor does not set this pointer, so whoever creates the program's module has to; the
// destructor clears it.
TInitModule* InitModule = nullptr;

namespace {

// The position of a caption is what kSettings refers to, and its text is the key in the file,
// trailing spaces included. Inserting a caption in the middle shifts the keys of the rows after
// it, and rewording one loses the value stored under the old text. Some captions, such as index 2,
// have no row in kSettings but hold their place for those that follow.
const QStringList kCaptions = {
  QStringLiteral("Сетка"), QStringLiteral("Сетка видна"), QStringLiteral("Цвет текста"),
  QStringLiteral("Размер текста"), QStringLiteral("Цвет сетки"), QStringLiteral("Цвет фона"),
  QStringLiteral("Цвет выбранных"), QStringLiteral("Цвет прерывистой"), QStringLiteral("Цвет связи (элементов)"),
  QStringLiteral("Цвет пустого вывода"), QStringLiteral("Максимальная высота"), QStringLiteral("Максимальная ширина"),
  QStringLiteral("Таблица битов"), QStringLiteral("Типы драйверов"), QStringLiteral("Драйвера"),
  QStringLiteral("Сигналы"), QStringLiteral("Комментарии"), QStringLiteral("Элементы"),
  QStringLiteral("QVCA файл"), QStringLiteral("Log файл"), QStringLiteral("Инкремент таймера"),
  QStringLiteral("Кратность таймера"), QStringLiteral("Максимальное значение таймера"), QStringLiteral("Ident"),
  QStringLiteral("Конфигурация графической среды"), QStringLiteral("Минимальное значение таймера"),
  QStringLiteral("Конвертировать в UPDATE"), QStringLiteral("Файл булевой логики"),
  QStringLiteral("Проверять порядок элементов"), QStringLiteral("Цвет атрибутов таймера"),
  QStringLiteral("Цвет назв. элементов"), QStringLiteral("Цвет названия драйвера"),
  QStringLiteral("Цвет названия связи (схем)"), QStringLiteral("Цвет входного драйвера"),
  QStringLiteral("Цвет выходного драйвера"), QStringLiteral("Цвет драйвера"), QStringLiteral("Цвет пересечения"),
  QStringLiteral("Период автосохранения"), QStringLiteral("Цвет выделенной связи"),
  QStringLiteral("Сортировать выходы"), QStringLiteral("Радиус состояния "), QStringLiteral("Цвет состояния "),
  QStringLiteral("Цвет активного состояния "), QStringLiteral("Цвет перехода"), QStringLiteral("Цвет условия"),
  QStringLiteral("Цвет выделенного условия"), QStringLiteral("Цвет текста условия"),
  QStringLiteral("Цвет фона FSM"), QStringLiteral("Скрывать условие FSM"),
  QStringLiteral("Файл архиватора 7z (7za.exe)"), QStringLiteral("Проверка при добавлении"),
  QStringLiteral("Генерировать текстовую логику"), QStringLiteral("Сортировать по драйверам"),
  QStringLiteral("Сортировать в отладчике"), QStringLiteral("Инкримент в имени при автонумерации"),
  QStringLiteral("Рисовать связь при щелчке на пин"),
  QStringLiteral("Синхронизировать имена пинов машины состояний"),
};

// The values are indexes into SectionIni and must follow the order in which the constructor fills
// it: Files = 1 selects "Files".
enum Section { Params = 0, Files = 1, Element = 2 };

// HideFsmCond is stored as an integer that means true exactly when it is 1.
struct FsmFlag { bool TInitModule::*field; };
using Field = std::variant<int TInitModule::*, TColor TInitModule::*, bool TInitModule::*, QString TInitModule::*,
                           FsmFlag>;

// One row ties a field to its place in the file: GridStep with Params and 0 is the key "Сетка" in
// the section "Params". The alternative held by field also decides how the value is converted.
struct Setting {
  Field field;
  Section section;
  int caption;  // index into SL
};

// In the order the file is written.
const Setting kSettings[] = {
  {&TInitModule::MaxHeight, Params, 10}, {&TInitModule::MaxWidth, Params, 11},
  {&TInitModule::GridStep, Params, 0}, {&TInitModule::GridVisible, Params, 1},
  {&TInitModule::AutoSavePeriod, Params, 37}, {&TInitModule::CheckElementOrder, Params, 28},
  {&TInitModule::CheckBitOnAdd, Params, 50}, {&TInitModule::GenerateTextLogic, Params, 51},
  {&TInitModule::SortByDrivers, Params, 52}, {&TInitModule::DebugSortMode, Params, 53},
  {&TInitModule::NameIncrement, Params, 54}, {&TInitModule::LinkOnPinClick, Params, 55},
  {&TInitModule::DriverTypeFile, Files, 13}, {&TInitModule::DriverFile, Files, 14},
  {&TInitModule::SignalFile, Files, 15}, {&TInitModule::CommentFile, Files, 16},
  {&TInitModule::ElementFile, Files, 17}, {&TInitModule::DataFile, Files, 18},
  {&TInitModule::ErrorLogFile, Files, 19}, {&TInitModule::LogicFile, Files, 27},
  {&TInitModule::ArchiverFile, Files, 49},
  {&TInitModule::BackColor, Params, 5}, {&TInitModule::GridColor, Params, 4},
  {&TInitModule::DashColor, Params, 7}, {&TInitModule::LinkColor, Params, 8},
  {&TInitModule::SelLinkColor, Params, 38}, {&TInitModule::CrossColor, Params, 36},
  {&TInitModule::LinkNameColor, Params, 32}, {&TInitModule::ElementNameColor, Params, 30},
  {&TInitModule::TimerAttrColor, Params, 29}, {&TInitModule::FreePinColor, Params, 9},
  {&TInitModule::InDriverColor, Params, 33}, {&TInitModule::OutDriverColor, Params, 34},
  {&TInitModule::DriverColor, Params, 35}, {&TInitModule::DriverNameColor, Params, 31},
  {&TInitModule::FsmBackColor, Params, 47}, {&TInitModule::StateColor, Params, 41},
  {&TInitModule::ActiveStateColor, Params, 42}, {&TInitModule::TransitionColor, Params, 43},
  {&TInitModule::CondColor, Params, 44}, {&TInitModule::SelCondColor, Params, 45},
  {&TInitModule::CondTextColor, Params, 46}, {&TInitModule::StateRadius, Params, 40},
  {FsmFlag{&TInitModule::HideFsmCond}, Params, 48}, {&TInitModule::SyncFsmPinNames, Params, 56},
  {&TInitModule::BitTableFile, Files, 12},
  {&TInitModule::TimerIncrement, Element, 20}, {&TInitModule::TimerMultiple, Element, 21},
  {&TInitModule::TimerMax, Element, 22}, {&TInitModule::TimerMin, Element, 25},
};

// Joins several lambdas into one callable for std::visit, which picks the one matching the member
// pointer's type. A new alternative in Field without a lambda of its own stops LoadFrom and SaveTo
// from compiling.
template <class... Ts>
struct Overloaded : Ts... { using Ts::operator()...; };
// The deduction guide lets Overloaded{...} take its template arguments from the lambdas in the
// braces.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// The four lists are children of this object and are deleted with it. No file is touched here, so
// a second module can serve as a plain snapshot, as the options dialog uses it.
TInitModule::TInitModule(QObject* owner, const QString& iniPath)
    : QObject(owner),
      IrqList(new TKXStrList(this)),
      SL(new TKXStrList(this, kCaptions)),
      StrConst(new TKXStrList(this, {QStringLiteral("IniOptionFile"), QStringLiteral("\\graphic.ini"),
                                     QStringLiteral("Params")})),
      SectionIni(new TKXStrList(this, {QStringLiteral("Params"), QStringLiteral("Files"), QStringLiteral("Element"),
                                       QStringLiteral("Editor")})),
      m_iniPath(iniPath)
{
  QStringList irqs;
  for (int i = 0; i < 16; ++i)
    irqs << QString::number(i);
  IrqList->SetList(irqs);
  SetDefaults();
}

TInitModule::~TInitModule()
{
  // Other instances come and go, such as the snapshot of the options dialog; destroying one of
  // them must not clear the pointer to the program's module.
  if (InitModule == this)
    InitModule = nullptr;
}

// Gives a value to each field that kSettings names. The fields have no initialisers of their own,
// so a new setting needs a line here as well as a row in the table, or it is read uninitialised.
void TInitModule::SetDefaults()
{
  // Red is the low byte: 0x0000FF is red, 0xFFFF00 is cyan and 0x00FFFF is yellow.
  ElementNameColor = 0x0000FF;
  DriverNameColor = 0xFFFF00;
  LinkNameColor = 0x00FF00;
  TimerAttrColor = 0x00FFFF;
  CrossColor = 0x008000;
  InDriverColor = 0x008000;
  OutDriverColor = 0x800000;
  DriverColor = 0x808080;
  GridStep = 10;
  GridVisible = false;
  AutoSavePeriod = 3;
  GridColor = 0x808080;
  BackColor = 0x000000;
  DashColor = 0x808080;
  LinkColor = 0x0000FF;
  SelLinkColor = 0xFFFF00;
  FreePinColor = 0x00FFFF;
  MaxHeight = 1600;
  MaxWidth = 2200;
  StateColor = 0x008000;
  ActiveStateColor = 0xFF00FF;
  TransitionColor = 0x0000FF;
  CondColor = 0x808080;
  CondTextColor = 0x00FFFF;
  SelCondColor = 0x00FFFF;
  StateRadius = 30;
  FsmBackColor = 0x000000;
  HideFsmCond = true;
  BitTableFile = QString::fromUtf16(SharedConsts::BitTableFile);
  DriverTypeFile = QString::fromUtf16(SharedConsts::DriverTypeFile);
  DriverFile = QString::fromUtf16(SharedConsts::DriverFile);
  SignalFile = QString::fromUtf16(SharedConsts::SignalFile);
  ElementFile = QString::fromUtf16(SharedConsts::ElementFile);
  LogicFile = QString::fromUtf16(SharedConsts::LogicFile);
  DataFile = QString::fromUtf16(SharedConsts::DataFile);
  ArchiverFile = QString::fromUtf16(SharedConsts::ArchiverFile);
  CommentFile = QString::fromUtf16(SharedConsts::CommentFile);
  ErrorLogFile = QString::fromUtf16(SharedConsts::ErrorLogFile);
  // These four match what SetTimerBase(50) gives: 50 three times, and 50 * 1000000 = 50000000 for
  // the maximum.
  TimerIncrement = 50;
  TimerMultiple = 50;
  TimerMax = 50000000;
  TimerMin = 50;
  CheckElementOrder = false;
  CheckBitOnAdd = true;
  GenerateTextLogic = false;
  SortByDrivers = false;
  DebugSortMode = 0;
  NameIncrement = 2;
  LinkOnPinClick = true;
  SyncFsmPinNames = false;
}

// A path given to the constructor wins without any check. Loading and saving both ask here, so the
// file that is read is also the one that will be written.
QString TInitModule::GetIniFileName() const
{
  if (!m_iniPath.isEmpty())
    return m_iniPath;
  const QString name = StrConst->Items().value(1).mid(1);  // without its leading "\"
  const QString programDir = QCoreApplication::applicationDirPath();
  const QFileInfo beside(QDir(programDir).filePath(name));
  // An existing file is judged by its own permission, a missing one by that of the folder it would
  // be created in. A read-only file beside the program is therefore passed over for reading too.
  const bool writable = beside.exists() ? beside.isWritable() : QFileInfo(programDir).isWritable();
  if (writable)
    return beside.filePath();
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // Creates the folder with its missing parents, so that the first save has a place to write to.
  QDir().mkpath(config);
  return QDir(config).filePath(name);
}

// Each read passes the field's present value as the default, so the fields must already hold
// something sensible. Numbers are stored without a range check; that is why the Safe… getters
// exist.
void TInitModule::LoadFrom(const IniFile& ini)
{
  const QStringList& keys = SL->Items();
  const QStringList& sections = SectionIni->Items();
  for (const Setting& s : kSettings) {
    const QString& section = sections[s.section];
    const QString& key = keys[s.caption];
    std::visit(Overloaded{
                   [&](int TInitModule::*f) { this->*f = ini.readInteger(section, key, this->*f); },
                   [&](TColor TInitModule::*f) {
                     this->*f = TColor(ini.readInteger(section, key, int(this->*f)));
                   },
                   [&](bool TInitModule::*f) { this->*f = ini.readBool(section, key, this->*f); },
                   [&](QString TInitModule::*f) { this->*f = ini.readString(section, key, this->*f); },
                   [&](FsmFlag f) { this->*f.field = ini.readInteger(section, key, this->*f.field ? 1 : 0) == 1; },
               },
               s.field);
  }
}

// The counterpart of LoadFrom over the same rows. HideFsmCond is written as 1 or 0, while on
// loading any number other than 1, such as 2, means false.
void TInitModule::SaveTo(IniFile& ini) const
{
  const QStringList& keys = SL->Items();
  const QStringList& sections = SectionIni->Items();
  for (const Setting& s : kSettings) {
    const QString& section = sections[s.section];
    const QString& key = keys[s.caption];
    std::visit(Overloaded{
                   [&](int TInitModule::*f) { ini.writeInteger(section, key, this->*f); },
                   [&](TColor TInitModule::*f) { ini.writeInteger(section, key, int(this->*f)); },
                   [&](bool TInitModule::*f) { ini.writeBool(section, key, this->*f); },
                   [&](QString TInitModule::*f) { ini.writeString(section, key, this->*f); },
                   [&](FsmFlag f) { ini.writeInteger(section, key, this->*f.field ? 1 : 0); },
               },
               s.field);
  }
}

// Copies the table's fields and nothing else: the string lists and the file path stay those of
// this object, so a snapshot never takes over the other module's file.
void TInitModule::AssignSettings(const TInitModule& from)
{
  for (const Setting& s : kSettings) {
    // FsmFlag is a struct around the member pointer, so it needs its own lambda; for it the exact
    // overload is preferred to the generic one, which serves the plain member pointers.
    std::visit(Overloaded{
                   [&](FsmFlag f) { this->*f.field = from.*f.field; },
                   [&](auto f) { this->*f = from.*f; },
               },
               s.field);
  }
}

void TInitModule::InitModuleCreate()
{
  // Defaults come first, so that a key absent from the file falls back to its default and not to a
  // value left from an earlier load.
  SetDefaults();
  LoadFrom(IniFile(GetIniFileName()));
}

bool TInitModule::InitModuleDestroy(QString* error)
{
  IniFile ini(GetIniFileName());
  // This fills only the INI image in memory; save below puts it on disk, and its result is what
  // the caller gets.
  SaveTo(ini);
  return ini.save(error);
}

void TInitModule::SetTimerBase(int baseMs)
{
  TimerIncrement = baseMs;
  TimerMultiple = baseMs;
  TimerMin = baseMs;
  // Multiplied in 64 bits and then capped: a base of 50 gives 50000000, while 3000 would give
  // 3000000000, beyond int, and becomes INT_MAX. The largest base that is not capped is 2147.
  TimerMax = int(std::clamp<qint64>(qint64(baseMs) * 1000000, INT_MIN, INT_MAX));
}
