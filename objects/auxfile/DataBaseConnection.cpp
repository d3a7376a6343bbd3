#include "objects/auxfile/DataBaseConnection.h"

#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/math/TextFileTokens.h"
#include "foundation/text/BuildInfo.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/auxfile/AuxFileCustomDefs.h"
#include "objects/auxfile/AuxFormatExport.h"
#include "platform/Settings.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogQueue.h"

namespace {
constexpr const char* kNotConnected = "Please configure connection and connect first.";
// One spelling of the project database and its table: the server may compare names with
// regard to letter case.
constexpr const char* kProjectDatabase = "projectdata";
constexpr const char* kProjectTable = "`projectdata`.`project`";
constexpr const char* kExportOrderTable = "ExportOrder";
constexpr const char* kFileDatabase = "myfile";

void ShowMessageText(const std::string& text) { ShowMessageDialog(text, mtInformation, mbOK, 0, mrOk, true); }

TKsDatabaseConnector& Connector() {
  static TKsDatabaseConnector connector = nullptr;
  return connector;
}
TKsOpenCaseRequest& OpenCase() {
  static TKsOpenCaseRequest request = nullptr;
  return request;
}

// ---- ODBC
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string text;
  SQLCHAR state[6] = {};
  SQLCHAR message[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT i = 1; i <= 4; ++i) {
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length))) break;
    if (!text.empty()) text += "; ";
    text += reinterpret_cast<const char*>(message);
  }
  return text.empty() ? std::string("database error") : text;
}

class TOdbcStatement {
 public:
  explicit TOdbcStatement(SQLHDBC dbc) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_)))
      throw EKsDatabaseError(Diagnostics(SQL_HANDLE_DBC, dbc));
  }
  ~TOdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, h_); }
  TOdbcStatement(const TOdbcStatement&) = delete;
  TOdbcStatement& operator=(const TOdbcStatement&) = delete;
  SQLHSTMT Handle() const { return h_; }
  void Check(SQLRETURN rc) const {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) throw EKsDatabaseError(Diagnostics(SQL_HANDLE_STMT, h_));
  }

 private:
  SQLHSTMT h_ = SQL_NULL_HSTMT;
};

class TOdbcDataSet final : public TKsDataSet {
 public:
  explicit TOdbcDataSet(const std::string& connectionString) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
      throw EKsDatabaseError("ODBC is not available");
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
      Release();
      throw EKsDatabaseError("ODBC is not available");
    }
    std::string cs = connectionString;
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, out,
                                          sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    // The completed connection string holds the password: wipe both copies.
    std::fill(cs.begin(), cs.end(), '\0');
    std::memset(out, 0, sizeof out);
    if (!SQL_SUCCEEDED(rc)) {
      const std::string why = Diagnostics(SQL_HANDLE_DBC, dbc_);
      Release();
      throw EKsDatabaseError(why);
    }
    connected_ = true;
  }
  ~TOdbcDataSet() override { Release(); }

  bool Connected() const override { return connected_; }
  void Close() override { Release(); }

  void Execute(const std::string& sql, const std::vector<TKsSqlValue>& params) override {
    TOdbcStatement st(Dbc());
    Run(st, sql, params);
  }

  std::vector<TKsSqlRow> Query(const std::string& sql, const std::vector<TKsSqlValue>& params) override {
    TOdbcStatement st(Dbc());
    Run(st, sql, params);
    SQLSMALLINT columns = 0;
    st.Check(SQLNumResultCols(st.Handle(), &columns));
    std::vector<bool> binary(static_cast<std::size_t>(std::max<SQLSMALLINT>(columns, 0)));
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      SQLSMALLINT type = 0;
      SQLCHAR name[256];
      SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      st.Check(SQLDescribeCol(st.Handle(), c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable));
      binary[static_cast<std::size_t>(c - 1)] = type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
    }
    std::vector<TKsSqlRow> rows;
    for (;;) {
      const SQLRETURN rc = SQLFetch(st.Handle());
      if (rc == SQL_NO_DATA) break;
      st.Check(rc);
      TKsSqlRow row;
      for (SQLSMALLINT c = 1; c <= columns; ++c) row.push_back(ReadColumn(st, c, binary[static_cast<std::size_t>(c - 1)]));
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  SQLHDBC Dbc() const {
    if (!connected_) throw EKsDatabaseError(kNotConnected);
    return dbc_;
  }

  static void Run(TOdbcStatement& st, const std::string& sql, const std::vector<TKsSqlValue>& params) {
    std::string text = sql;
    st.Check(SQLPrepare(st.Handle(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())));
    // Buffers stay alive until the statement has run.
    std::vector<SQLLEN> lengths(params.size());
    std::vector<std::int64_t> integers(params.size());
    std::vector<double> reals(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const auto n = static_cast<SQLUSMALLINT>(i + 1);
      const TKsSqlValue& v = params[i];
      SQLRETURN rc = SQL_SUCCESS;
      if (const auto* s = std::get_if<std::string>(&v)) {
        lengths[i] = static_cast<SQLLEN>(s->size());
        rc = SQLBindParameter(st.Handle(), n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(s->size(), 1), 0,
                              const_cast<char*>(s->data()), lengths[i], &lengths[i]);
      } else if (const auto* b = std::get_if<TKsSqlBytes>(&v)) {
        lengths[i] = static_cast<SQLLEN>(b->bytes.size());
        rc = SQLBindParameter(st.Handle(), n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                              std::max<SQLULEN>(b->bytes.size(), 1), 0, const_cast<char*>(b->bytes.data()), lengths[i],
                              &lengths[i]);
      } else if (const auto* k = std::get_if<std::int64_t>(&v)) {
        integers[i] = *k;
        rc = SQLBindParameter(st.Handle(), n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &integers[i], 0, nullptr);
      } else if (const auto* d = std::get_if<double>(&v)) {
        reals[i] = *d;
        rc = SQLBindParameter(st.Handle(), n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &reals[i], 0, nullptr);
      } else {
        lengths[i] = SQL_NULL_DATA;
        rc = SQLBindParameter(st.Handle(), n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &lengths[i]);
      }
      st.Check(rc);
    }
    st.Check(SQLExecute(st.Handle()));
  }

  static std::optional<std::string> ReadColumn(TOdbcStatement& st, SQLSMALLINT c, bool binary) {
    std::string value;
    char buffer[4096];
    for (;;) {
      SQLLEN indicator = 0;
      const SQLRETURN rc =
          SQLGetData(st.Handle(), static_cast<SQLUSMALLINT>(c), binary ? SQL_C_BINARY : SQL_C_CHAR, buffer, sizeof buffer,
                     &indicator);
      if (rc == SQL_NO_DATA) break;
      st.Check(rc);
      if (indicator == SQL_NULL_DATA) return std::nullopt;
      // A character buffer keeps one byte for its terminating zero.
      const std::size_t room = binary ? sizeof buffer : sizeof buffer - 1;
      const std::size_t got =
          indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room ? room : static_cast<std::size_t>(indicator);
      value.append(buffer, got);
      if (rc == SQL_SUCCESS) break;
    }
    return value;
  }

  void Release() {
    if (dbc_ != SQL_NULL_HDBC) {
      if (connected_) SQLDisconnect(dbc_);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      dbc_ = SQL_NULL_HDBC;
    }
    if (env_ != SQL_NULL_HENV) {
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      env_ = SQL_NULL_HENV;
    }
    connected_ = false;
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// ---- Comma text of checkpoint files
std::string CommaItem(const std::string& value) {
  std::string v = value.find_first_of("\r\n") == std::string::npos ? value : EncodeLineBreaksAsBrackets(value);
  if (v.find_first_of(" ,\"") == std::string::npos) return v;
  std::string quoted = "\"";
  for (char c : v) {
    quoted += c;
    if (c == '"') quoted += c;
  }
  return quoted + "\"";
}
std::string CommaText(const std::vector<std::string>& items) {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i) s += (i > 0 ? "," : "") + CommaItem(items[i]);
  return s;
}
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return IsAuxIdentifierChar(c); });
}
// A name from outside made safe for a file name.
std::string FileNamePart(const std::string& name) {
  std::string s;
  for (char c : name) s += IsAuxIdentifierChar(c) || c == '-' ? c : '_';
  return s.empty() ? std::string("checkpoint") : s;
}

// Fields of a connection object: five texts at locations of the generic text field.
using TConn = TDataBaseConnectionInformation;
std::string ConnText(const TKsObject& o, std::int32_t location, int, int) {
  const auto& c = static_cast<const TConn&>(o);
  switch (location) {
    case 0: return c.fdisplayname;
    case 1: return c.fservername;
    case 2: return c.fsslkey;
    case 3: return c.fsslcert;
    case 4: return c.fsslca;
    default: return {};
  }
}
std::string Zero(const TKsObject&, std::int32_t, int, int) { return "0"; }
double ZeroValue(const TKsObject&, std::int32_t, bool& valid) {
  valid = true;
  return 0;
}
constexpr const char* kConnNames[] = {"DisplayName", "ServerName", "SSLKey", "SSLCert", "SSLCA"};
constexpr TKsFieldRow kConnRows[] = {
    KsCustomField(ksfield::String, nullptr, SGFieldTypeString, &ConnText).LocationNames(kConnNames).Auth(1000),
    KsCustomField(ksfield::Integer, "Integer", SGFieldTypeInteger, &Zero, &ZeroValue),
    KsCustomField(ksfield::Single, "Single", SGFieldTypeSingle, &Zero, &ZeroValue),
};
}  // namespace

KS_CLASS_IMPL(TDataBaseConnectionInformation, .Name = "DataBaseConnectionInformation", .Path = "Builder",
              .Fields = kConnRows, .Keys = KsKeys({ksfield::String, 0}, {ksfield::String, 1}), .RegisteredNames = true,
              .RowsOnly = true)

void SetDatabaseConnector(TKsDatabaseConnector connector) { Connector() = connector; }
std::unique_ptr<TKsDataSet> OpenOdbcConnection(const std::string& connectionString) {
  return std::make_unique<TOdbcDataSet>(connectionString);
}
void SetOpenCaseRequest(TKsOpenCaseRequest request) { OpenCase() = request; }

std::string SqlIdentifier(const std::string& name) {
  std::string s = "`";
  for (char c : name) {
    s += c;
    if (c == '`') s += c;
  }
  return s + "`";
}

std::string OdbcAttributeValue(const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos) return value;
  std::string s = "{";
  for (char c : value) {
    s += c;
    if (c == '}') s += c;
  }
  return s + "}";
}

std::string DatabaseSettingsKey() { return GetRegistryBaseKey(0) + "Database"; }

TKsDatabaseSettings ReadDatabaseSettings() {
  TKsDatabaseSettings s;
  TSettingsStore& store = TSettingsStore::User();
  const std::string key = DatabaseSettingsKey();
  store.ReadString(key, "Driver", s.Driver);
  store.ReadString(key, "Port", s.Port);
  store.ReadString(key, "User", s.User);
  store.ReadString(key, "Password", s.Password);
  store.ReadString(key, "Socket", s.Socket);
  return s;
}

std::vector<std::unique_ptr<TDataBaseConnectionInformation, TKsObjectFree>>& DataBaseConnections() {
  static std::vector<std::unique_ptr<TDataBaseConnectionInformation, TKsObjectFree>> list;
  return list;
}

// ---------------------------------------------------------------------------------------
TDataBaseConnectionInformation::TDataBaseConnectionInformation(const std::string& servername,
                                                               const std::string& displayname)
    : fdisplayname(displayname), fservername(servername) {}

TDataBaseConnectionInformation::~TDataBaseConnectionInformation() = default;

std::unique_ptr<TExportDescription, TKsObjectFree> TDataBaseConnectionInformation::BuildAuxFileExportFormat(
    TKsGenericDataModel*) {
  return nullptr;
}

void TDataBaseConnectionInformation::SetDataBaseConnectionInformation(const std::string& servername,
                                                                      const std::string& databasename) {
  fservername = servername;
  fdatabasename = databasename;
}

void TDataBaseConnectionInformation::SetSSLInfo(const std::string& sslkey, const std::string& sslcert,
                                                const std::string& sslca) {
  fsslkey = sslkey;
  fsslcert = sslcert;
  fsslca = sslca;
}

bool TDataBaseConnectionInformation::HasAValidSetup() const {
  return !fservername.empty() && !fsslkey.empty() && !fsslcert.empty() && !fsslca.empty();
}

bool TDataBaseConnectionInformation::PresentlyConnected() const { return dataSet_ && dataSet_->Connected(); }

void TDataBaseConnectionInformation::DisconnectFromDataBase() {
  if (dataSet_) dataSet_->Close();
  dataSet_.reset();
}

std::string TDataBaseConnectionInformation::ConnectionString() const {
  const TKsDatabaseSettings s = ReadDatabaseSettings();
  std::string cs;
  const auto add = [&](const char* key, const std::string& value) {
    // No blank after the semicolon: the MariaDB driver refuses a connection string with one.
    if (!value.empty()) cs += std::string(key) + "=" + OdbcAttributeValue(value) + ";";
  };
  cs += "DRIVER={" + s.Driver + "};";
  add("SERVER", fservername);
  add("PORT", s.Port);
  add("SOCKET", s.Socket);
  add("DATABASE", kProjectDatabase);
  add("SSLKey", fsslkey);
  add("sslcert", fsslcert);
  add("sslca", fsslca);
  add("UID", s.User);
  add("PWD", s.Password);
  add("CHARSET", "utf8mb4");
  return cs;
}

void TDataBaseConnectionInformation::ConnectToDataBase() {
  try {
    DisconnectFromDataBase();
    const std::string cs = ConnectionString();
    dataSet_ = Connector() ? Connector()(cs) : OpenOdbcConnection(cs);
  } catch (const std::exception& e) {
    DisconnectFromDataBase();
    ShowMessageText(e.what());
  }
}

void TDataBaseConnectionInformation::WriteGenericDataToDB(const std::string& tablename, const std::string& schema,
                                                          const std::string& header,
                                                          const std::vector<std::string>& data) {
  TKsDataSet* db = DataSet();
  if (db == nullptr) return;
  if (!schema.empty()) db->Execute(schema);
  db->Execute("START TRANSACTION");
  for (std::size_t i = 0; i < data.size(); ++i)
    db->Execute("INSERT INTO " + SqlIdentifier(tablename) + " " + header + " VALUES (?, ?)",
                {static_cast<std::int64_t>(i), data[i]});
  db->Execute("COMMIT");
}

void TDataBaseConnectionInformation::ExecuteStatment(const std::string& sqlstatment) {
  if (!sqlstatment.empty() && DataSet() != nullptr) DataSet()->Execute(sqlstatment);
}

void TDataBaseConnectionInformation::PopulateListOfCheckPoints(std::vector<std::string>& theCheckPoints) {
  if (!PresentlyConnected()) return;
  try {
    for (const TKsSqlRow& row : DataSet()->Query(std::string("SELECT name FROM ") + kProjectTable))
      if (!row.empty()) theCheckPoints.push_back(row[0].value_or(""));
  } catch (const std::exception& e) {
    ShowMessageText(e.what());
  }
}

void TDataBaseConnectionInformation::PrepareCheckpointDatabase(const std::string& name) {
  if (DataSet() == nullptr || Trim(name).empty()) {
    ShowMessageText(kNotConnected);
    return;
  }
  try {
    DataSet()->Execute("CREATE DATABASE IF NOT EXISTS " + SqlIdentifier(Trim(name)));
    DataSet()->Execute("USE " + SqlIdentifier(Trim(name)));
  } catch (const std::exception& e) {
    ShowMessageText(e.what());
  }
}

void TDataBaseConnectionInformation::ExportCheckPoint(const std::string& theName, TKsGenericDataModel* ps) {
  PrepareCheckpointDatabase(theName);
  if (DataSet() == nullptr) return;
  auto description = BuildAuxFileExportFormat(ps);
  // The order of this checkpoint's own tables: names of an earlier export are not in its
  // database.
  tableNameOrder.clear();
  if (ps != nullptr && description) {
    for (const auto& block : description->DataBlocks) {
      std::string message;
      const bool ok = block->WriteDataToDB(ps, this, message, 12, 6, nullptr);
      tableNameOrder.push_back(block->TableName());
      if (!ok) break;
    }
  }
  WriteGenericDataToDB(kExportOrderTable,
                       std::string("CREATE TABLE IF NOT EXISTS ") + SqlIdentifier(kExportOrderTable) +
                           " (`export_order` INT, `tablename` CHAR(50))",
                       "(`export_order`, `tablename`)", tableNameOrder);
  DataSet()->Execute(std::string("CREATE TABLE IF NOT EXISTS ") + kProjectTable + " (`name` VARCHAR(512))");
  DataSet()->Execute(std::string("INSERT INTO ") + kProjectTable + " (`name`) VALUES (?)", {theName});
}

void TDataBaseConnectionInformation::ImportCheckPoint(const std::string& theName) {
  const std::filesystem::path dir = std::filesystem::path(GetAppDataPath()) / "tmp";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string pattern = (dir / (FileNamePart(Trim(theName)) + "_XXXXXX.aux")).string();
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) {
    ShowMessageText("Unable to create " + pattern);
    return;
  }
  ::close(fd);
  WriteCheckpointAsAuxFile(pattern, theName);
  if (OpenCase()) OpenCase()(pattern, "AUX");
}

void TDataBaseConnectionInformation::WriteCheckpointAsAuxFile(const std::string& file,
                                                              const std::string& databaseName) {
  TAuxOutputFile out;
  try {
    out.Open(file, false);
    if (!PresentlyConnected()) {
      ShowMessageText(kNotConnected);
      out.Close();
      return;
    }
    TKsDataSet& db = *DataSet();
    db.Execute("USE " + SqlIdentifier(Trim(databaseName)));
    std::vector<std::string> tables;
    for (const TKsSqlRow& row :
         db.Query(std::string("SELECT `tablename` FROM ") + SqlIdentifier(kExportOrderTable) + " ORDER BY `export_order`")) {
      std::string entry;
      for (const auto& v : row) entry += " " + v.value_or("");
      tables.push_back(Trim(entry));
    }
    for (const std::string& table : tables) {
      const std::string className = Trim(table.substr(0, table.find('$')));
      // The class name and columns go into a section header: names that could end it early
      // are not taken.
      if (!IsPlainName(className)) continue;
      std::vector<std::string> columns;
      bool plain = true;
      for (const TKsSqlRow& row : db.Query("DESCRIBE " + SqlIdentifier(table))) {
        const std::string c = row.empty() ? std::string() : row[0].value_or("");
        if (c.find_first_of("[]\r\n") != std::string::npos) plain = false;
        columns.push_back(c);
      }
      if (!plain) continue;
      out.WriteLine("DATA (" + className + ",[" + CommaText(columns) + "], AUXCSV)");
      out.WriteLine("{");
      for (const TKsSqlRow& row : db.Query("SELECT * FROM " + SqlIdentifier(table))) {
        std::vector<std::string> values;
        for (const auto& v : row) values.push_back(v.value_or("").empty() ? std::string(" ") : *v);
        out.WriteLine(CommaText(values));
      }
      out.WriteLine("}");
      out.WriteLine("");
    }
  } catch (const std::exception& e) {
    ShowMessageText(e.what());
  }
  try {
    out.Close();
  } catch (...) {
    // The message above already says what went wrong.
  }
}

void TDataBaseConnectionInformation::ExportFile(const std::string& dbName, const std::string& filenametoupload) {
  if (!PresentlyConnected() || filenametoupload.empty()) return;
  ObjectUi().SetBusyCursor(true);
  struct TRestore {
    ~TRestore() { ObjectUi().SetBusyCursor(false); }
  } restore;
  TKsDataSet& db = *DataSet();
  db.Execute("CREATE DATABASE IF NOT EXISTS " + SqlIdentifier(dbName));
  db.Execute("USE " + SqlIdentifier(dbName));
  db.Execute("CREATE TABLE IF NOT EXISTS `files` (`name` VARCHAR(512) NOT NULL PRIMARY KEY, `filedata` LONGBLOB)");
  std::ifstream in(filenametoupload, std::ios::binary);
  if (!in) throw EKsDatabaseError("Cannot open " + filenametoupload);
  TKsSqlBytes bytes{std::string(std::istreambuf_iterator<char>(in), {})};
  db.Execute("INSERT INTO `files` (`name`, `filedata`) VALUES (?, ?)",
             {std::filesystem::path(filenametoupload).filename().string(), std::move(bytes)});
}

void TDataBaseConnectionInformation::GetListOfFiles(std::vector<std::string>& filenames) {
  if (!PresentlyConnected()) return;
  DataSet()->Execute("USE " + SqlIdentifier(kFileDatabase));
  for (const TKsSqlRow& row : DataSet()->Query("SELECT `name` FROM " + SqlIdentifier(kFileDatabase) + ".`files`"))
    if (!row.empty()) filenames.push_back(row[0].value_or(""));
}

void TDataBaseConnectionInformation::DownloadFile(const std::string& theName, const std::string& theFileNameToSave) {
  if (!PresentlyConnected()) return;
  DataSet()->Execute("USE " + SqlIdentifier(kFileDatabase));
  const auto rows = DataSet()->Query("SELECT `name`, `filedata` FROM `files` WHERE LOWER(`name`) = LOWER(?)", {theName});
  // Nothing is written for a name the store does not hold.
  if (rows.empty() || rows[0].size() < 2) return;
  AddToMessageLog("located", false);
  const std::string name = std::filesystem::path(rows[0][0].value_or("")).filename().string();
  if (name.empty()) return;
  std::ofstream out(theFileNameToSave, std::ios::binary | std::ios::trunc);
  const std::string data = rows[0][1].value_or("");
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string TDataBaseConnectionInformation::GetAppDataPath() {
  std::string base = GetRegistryBaseKey(0);  // "\Software\Kestrom\Vequor <n>\"
  std::string relative = base.substr(std::string("\\Software\\").size());
  std::replace(relative.begin(), relative.end(), '\\', '/');
  std::filesystem::path folder;
  if (const char* data = getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
    folder = data;
  else if (const char* home = getenv("HOME"); home != nullptr && *home != '\0')
    folder = std::filesystem::path(home) / ".local" / "share";
  if (folder.empty()) return relative;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return relative;
  return (folder / relative).string();
}

bool TDataBaseConnectionInformation::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                                             std::int32_t location) {
  if (field != ksfield::String) return TKsObject::PutData(field, value, header, location);
  const std::string text = Trim(value);
  // A blank never clears a setting; locations beyond the five change nothing.
  if (text.empty()) return true;
  switch (location) {
    case 0: fdisplayname = text; break;
    case 1: fservername = text; break;
    case 2: fsslkey = text; break;
    case 3: fsslcert = text; break;
    case 4: fsslca = text; break;
    default: break;
  }
  return true;
}

int TDataBaseConnectionInformation::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::String && location >= 0 && location <= 4) return 1000;
  return TKsObject::EnterAuthorityLevel(field, location);
}
