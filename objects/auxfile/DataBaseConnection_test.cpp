#include "objects/auxfile/DataBaseConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "objects/auxfile/AuxFormatExport.h"
#include "objects/auxfile/AuxFormatExportPS.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "platform/UiServices.h"
#include "testing/KsTestFolder.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// A data set that records what it is asked and answers queries from a table of prefixes.
struct TFakeDataSet : TKsDataSet {
  struct TCall {
    std::string sql;
    std::vector<TKsSqlValue> params;
  };
  std::vector<TCall> calls;
  std::vector<std::pair<std::string, std::vector<TKsSqlRow>>> answers;
  std::string failOn;  // a statement beginning with this raises
  bool open = true;

  void Execute(const std::string& sql, const std::vector<TKsSqlValue>& params) override {
    if (!failOn.empty() && sql.starts_with(failOn)) throw EKsDatabaseError("boom");
    calls.push_back({sql, params});
  }
  std::vector<TKsSqlRow> Query(const std::string& sql, const std::vector<TKsSqlValue>& params) override {
    calls.push_back({sql, params});
    for (const auto& [prefix, rows] : answers)
      if (sql.starts_with(prefix)) return rows;
    return {};
  }
  bool Connected() const override { return open; }
  void Close() override { open = false; }
  std::vector<std::string> Statements() const {
    std::vector<std::string> s;
    for (const auto& c : calls) s.push_back(c.sql);
    return s;
  }
};

// The connector hands out the data set a test prepared and keeps the connection string.
TFakeDataSet* gNext = nullptr;
std::string gConnectionString;
std::unique_ptr<TKsDataSet> FakeConnector(const std::string& cs) {
  gConnectionString = cs;
  if (gNext == nullptr) throw EKsDatabaseError("Can't connect to server");
  std::unique_ptr<TKsDataSet> d(gNext);
  gNext = nullptr;
  return d;
}

class TBusFormat : public TExportDescription {
 public:
  struct TClass : TExportDescription::TClass {
    using TExportDescription::TClass::TClass;
    const TKsDataModelClassInfo* getDataModelClass() const override { return &TAuxTestModel::ClassObject; }
  };
  KS_CLASS(TBusFormat, TExportDescription)
};
}  // namespace
KS_CLASS_IMPL(TBusFormat, .Name = "BusFormat")

namespace {
// A connection whose checkpoints write the buses' numbers and names.
class TBusCheckpoints : public TDataBaseConnectionInformation {
  KS_CLASS(TBusCheckpoints, TDataBaseConnectionInformation)
 public:
  std::unique_ptr<TExportDescription, TKsObjectFree> BuildAuxFileExportFormat(TKsGenericDataModel* m) override {
    auto d = TExportDescription::Create(TBusFormat::ClassObject, m, "Checkpoint");
    auto fields = std::make_unique<TSGFieldList>();
    fields->addfield(1, 0);
    fields->addfield(2, 0);
    TDataBlockDescription::CreateBasicAndAddToFormat(*d, &TAuxTestBus::ClassObject, std::move(fields), nullptr,
                                                     "SELECTED");
    return d;
  }
};
KS_CLASS_IMPL(TBusCheckpoints)

class Database : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    ClearAutomationMessages();
    SetDatabaseConnector(&FakeConnector);
    model.AddBus(1, "One");
    model.AddBus(2, "O'Brien \\ \"x\"")->setRecordSelected(true);
  }
  void TearDown() override {
    SetDatabaseConnector(nullptr);
    delete gNext;
    gNext = nullptr;
    TAuxModelTest::TearDown();
  }
  std::vector<TKsObject*> Buses() {
    std::vector<TKsObject*> list;
    for (auto& b : model.buses) list.push_back(b.get());
    return list;
  }
  // A connected object over a fresh fake data set.
  TFakeDataSet* Connect(TDataBaseConnectionInformation& c) {
    auto* fake = new TFakeDataSet();
    gNext = fake;
    c.ConnectToDataBase();
    return fake;
  }
};

TEST_F(Database, RowsGoToTheTableOfTheClassAsBoundValues) {
  TSGFieldList fields;
  fields.addfield(1, 0);
  fields.addfield(2, 0);
  fields.addfield(5, 3);
  const auto name = [](TSGFieldType f, int loc) { return GetFieldVariableNameOfClass(&TAuxTestBus::ClassObject, f, loc); };
  ASSERT_THAT(name(5, 3), HasSubstr(":3"));
  TFakeDataSet db;
  std::string err;
  ASSERT_TRUE(writeToSQLDataBase(&db, &model, &TAuxTestBus::ClassObject, &fields, Buses(), 12, 6, err, "Sel `x`"));
  const auto statements = db.Statements();
  ASSERT_EQ(statements.size(), 4u);
  EXPECT_EQ(statements[0], "CREATE TABLE IF NOT EXISTS `Bus$Sel ``x``` (`id_subscript` INTEGER NOT NULL "
                           "AUTO_INCREMENT PRIMARY KEY, `" + name(1, 0) + "` INTEGER, `" + name(2, 0) +
                               "` VARCHAR(512), `" + name(5, 3) + "` FLOAT)");
  EXPECT_EQ(statements[1], "START TRANSACTION");
  EXPECT_EQ(statements[2], "INSERT INTO `Bus$Sel ``x``` (`" + name(1, 0) + "`, `" + name(2, 0) + "`, `" + name(5, 3) +
                               "`) VALUES (?, ?, ?), (?, ?, ?)");
  EXPECT_EQ(statements[3], "COMMIT");
  const auto& values = db.calls[2].params;
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(std::get<std::int64_t>(values[3]), 2);
  EXPECT_EQ(std::get<std::string>(values[4]), "O'Brien \\ \"x\"");  // the text as it is, quotes and all

  // No objects: the table and an empty transaction.
  TFakeDataSet empty;
  ASSERT_TRUE(writeToSQLDataBase(&empty, &model, &TAuxTestBus::ClassObject, &fields, {}, 12, 6, err, ""));
  EXPECT_THAT(empty.Statements(), ElementsAre(HasSubstr("CREATE TABLE IF NOT EXISTS `Bus` ("), "START TRANSACTION",
                                              "COMMIT"));

  // Failures: no connection, and a statement the server refuses.
  EXPECT_FALSE(writeToSQLDataBase(nullptr, &model, &TAuxTestBus::ClassObject, &fields, Buses(), 12, 6, err, ""));
  EXPECT_EQ(err, "Error: Database not connected or data base has not been selected.");
  TFakeDataSet refusing;
  refusing.failOn = "INSERT";
  EXPECT_FALSE(writeToSQLDataBase(&refusing, &model, &TAuxTestBus::ClassObject, &fields, Buses(), 12, 6, err, ""));
  EXPECT_EQ(err, "Error writing table Bus boom");
  EXPECT_EQ(GetAutomationMessages().size(), 2u);
}

TEST_F(Database, ConnectionSettingsAndFields) {
  TDataBaseConnectionInformation c("db.example;x", "Project");
  EXPECT_EQ(c.GetButtonName(), "Project (db.example;x)");
  EXPECT_FALSE(c.HasAValidSetup());
  c.SetSSLInfo("key.pem", "cert.pem", "");
  EXPECT_FALSE(c.HasAValidSetup());
  EXPECT_TRUE(c.PutData(ksfield::String, " ca.pem ", "", 4));
  EXPECT_TRUE(c.HasAValidSetup());
  EXPECT_TRUE(c.PutData(ksfield::String, "  ", "", 1));  // a blank never clears a setting
  EXPECT_EQ(c.fservername, "db.example;x");
  EXPECT_TRUE(c.PutData(ksfield::String, "x", "", 7));
  EXPECT_EQ(c.SGGetField(ksfield::String, 4, 0, 0), "ca.pem");
  EXPECT_EQ(c.SGGetField(ksfield::Integer, 0, 0, 0), "0");
  EXPECT_EQ(c.EnterAuthorityLevel(ksfield::String, 2), 1000);

  // Connecting: values holding a semicolon or a brace are braced; a refusal is shown, not raised.
  c.ConnectToDataBase();
  EXPECT_FALSE(c.PresentlyConnected());
  EXPECT_THAT(gConnectionString, testing::StartsWith("DRIVER={"));
  EXPECT_THAT(gConnectionString, HasSubstr("SERVER={db.example;x};"));
  EXPECT_THAT(gConnectionString, HasSubstr("DATABASE=projectdata;"));
  EXPECT_THAT(gConnectionString, HasSubstr("sslca=ca.pem;"));
  EXPECT_THAT(GetAutomationMessages(), ElementsAre("Can't connect to server"));
  EXPECT_EQ(OdbcAttributeValue("a}b"), "{a}}b}");
  EXPECT_EQ(SqlIdentifier("a`b"), "`a``b`");
}

TEST_F(Database, CheckpointsWriteTheirTablesAndReadBackAsAuxiliaryFiles) {
  TBusCheckpoints c;
  TFakeDataSet* db = Connect(c);
  ASSERT_TRUE(c.PresentlyConnected());
  c.ExportCheckPoint("cp 1", &model);
  const auto s = db->Statements();
  ASSERT_GE(s.size(), 8u);
  EXPECT_EQ(s[0], "CREATE DATABASE IF NOT EXISTS `cp 1`");
  EXPECT_EQ(s[1], "USE `cp 1`");
  EXPECT_THAT(s[2], HasSubstr("CREATE TABLE IF NOT EXISTS `Bus$SELECTED`"));
  EXPECT_EQ(c.tableNameOrder, std::vector<std::string>{"Bus$SELECTED"});
  EXPECT_EQ(s[s.size() - 1], "INSERT INTO `projectdata`.`project` (`name`) VALUES (?)");
  EXPECT_EQ(std::get<std::string>(db->calls.back().params[0]), "cp 1");
  // A second export records its own tables only.
  c.ExportCheckPoint("cp 2", &model);
  EXPECT_EQ(c.tableNameOrder.size(), 1u);

  db->answers = {{"SELECT `tablename`", {{std::string("Bus$SELECTED")}}},
                 {"DESCRIBE", {{std::string("BusNum")}, {std::string("BusName")}}},
                 {"SELECT *", {{std::string("1"), std::string("One, two")},
                               {std::string("2"), std::string("a\nDATA (Bus, [BusNum])")},
                               {std::string("3"), std::nullopt}}}};
  TTestFolder dir;
  const std::string file = (std::filesystem::path(dir.Path()) / "cp.aux").string();
  c.WriteCheckpointAsAuxFile(file, "cp 1");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  EXPECT_THAT(text, HasSubstr("DATA (Bus,[BusNum,BusName], AUXCSV)\r\n{\r\n1,\"One, two\"\r\n"));
  // The line break inside a value cannot open a section of its own.
  EXPECT_EQ(text.find("\nDATA (Bus, ["), std::string::npos);
  EXPECT_THAT(text, HasSubstr("3,\" \"\r\n}\r\n"));

  c.DisconnectFromDataBase();
  EXPECT_FALSE(c.PresentlyConnected());
  c.WriteCheckpointAsAuxFile(file, "cp 1");
  EXPECT_THAT(GetAutomationMessages(), testing::Contains("Please configure connection and connect first."));
}

// Against a throw-away server when one is running (tools/with-test-db); skipped otherwise.
std::unique_ptr<TKsDataSet> ServerConnector(const std::string&) {
  const char* socket = getenv("KS_TEST_MARIADB_SOCKET");
  return OpenOdbcConnection(std::string("DRIVER={MariaDB Unicode};SOCKET=") + (socket ? socket : "") +
                            ";UID=root;DATABASE=projectdata;CHARSET=utf8mb4;");
}

TEST_F(Database, RoundTripThroughAServer) {
  if (getenv("KS_TEST_MARIADB_SOCKET") == nullptr) GTEST_SKIP() << "no test database server (KS_TEST_MARIADB_SOCKET unset)";
  SetDatabaseConnector(&ServerConnector);
  TBusCheckpoints c;
  c.ConnectToDataBase();
  ASSERT_TRUE(c.PresentlyConnected()) << testing::PrintToString(GetAutomationMessages());
  c.ExecuteStatment("DROP DATABASE IF EXISTS `round trip`");
  c.ExportCheckPoint("round trip", &model);
  std::vector<std::string> checkpoints;
  c.PopulateListOfCheckPoints(checkpoints);
  EXPECT_THAT(checkpoints, testing::Contains("round trip"));
  const auto rows = c.DataSet()->Query("SELECT `BusName` FROM `Bus$SELECTED` ORDER BY `id_subscript`");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].value_or(""), "O'Brien \\ \"x\"");

  TTestFolder dir;
  const std::string file = (std::filesystem::path(dir.Path()) / "cp.aux").string();
  c.WriteCheckpointAsAuxFile(file, "round trip");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_THAT(text, HasSubstr("DATA (Bus,[id_subscript,"));

  // Files as blobs, bytes intact.
  const std::string blob = (std::filesystem::path(dir.Path()) / "blob.bin").string();
  const std::string bytes("a\0b\xff\r\n", 6);
  std::ofstream(blob, std::ios::binary) << bytes;
  c.ExecuteStatment("DROP DATABASE IF EXISTS `myfile`");
  c.ExportFile("myfile", blob);
  std::vector<std::string> names;
  c.GetListOfFiles(names);
  EXPECT_THAT(names, ElementsAre("blob.bin"));
  const std::string back = (std::filesystem::path(dir.Path()) / "back.bin").string();
  c.DownloadFile("BLOB.BIN", back);
  std::ifstream b(back, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(b)), {}), bytes);
  c.ExecuteStatment("DROP DATABASE `round trip`");
  c.ExecuteStatment("DROP DATABASE `myfile`");
}
}  // namespace

namespace {
// Workbooks: names checked as a spreadsheet program takes them; the file is an .xlsx package.
TEST_F(Database, WorkbooksAreWrittenAsXlsxFiles) {
  struct TCase {
    const char* name;
    const char* error;
  } refusals[] = {{"data.csv", "You must specify a valid Excel file extension (.xls, .xlsx, or .xlsm)."},
                  {"data.xls", "File cannot be named with .xls extension due to the version of Excel that is installed."},
                  {"no/such/folder/data.xlsx", "The specified directory does not exist."}};
  for (const TCase& c : refusals) {
    std::string name = Path(c.name), err;
    EXPECT_FALSE(CheckWorkbookFileName(name, err)) << c.name;
    EXPECT_EQ(err, c.error);
  }
  std::string err;
  TSGFieldList fields;
  fields.addfield(1, 0);
  fields.addfield(2, 0);
  ASSERT_TRUE(writeToExcel(&model, &TAuxTestBus::ClassObject, &fields, err, Buses(), 6, 3, nullptr, Path("one"))) << err;
  ASSERT_TRUE(writeToExcelSC(&model, &TAuxTestBus::ClassObject, &fields, err, Buses(), 6, 3, nullptr, "YES",
                             Path("two.XLSX"), "Sheet:[1]"))
      << err;
  bool running = true;
  EXPECT_FALSE(openExcelForWriting("BOOK.XLSX", "", false, false, running, err));
  EXPECT_EQ(err, "Unable to connect to Excel");
  EXPECT_TRUE(openExcelForWriting("  ", "", true, true, running, err));
  for (const char* file : {"one.xlsx", "two.XLSX"}) {
    std::ifstream in(Path(file), std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK") << file;
  }
}
}  // namespace
