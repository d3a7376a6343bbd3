// Database connections: the settings of one MySQL-dialect server and the operations on it
// (connecting, writing rows, storing files as blobs and reading them back, checkpoints). A
// checkpoint writes a case's data through the blocks of an export format description into
// tables, records their order and the checkpoint's name, and is read back by turning the tables
// into an auxiliary file that is opened as a case.
//
// The server is reached through ODBC (unixODBC). The driver, port, user and password come from
// the settings store (key "\Software\Kestrom\Vequor <n>\Database"), never from code, and are
// never logged. Values always travel as bound statement parameters; names of databases, tables
// and columns are written as back-quoted identifiers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "objects/core/KsObject.h"

class TKsGenericDataModel;
class TExportDescription;

// A failure reported by the database or its driver.
class EKsDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bound value: SQL NULL, an integer, a real, a text or bytes.
struct TKsSqlBytes {
  std::string bytes;
};
using TKsSqlValue = std::variant<std::monostate, std::int64_t, double, std::string, TKsSqlBytes>;
// One row of a result; a NULL column is empty.
using TKsSqlRow = std::vector<std::optional<std::string>>;

// The statements of an open connection. Every operation raises EKsDatabaseError on failure.
class TKsDataSet {
 public:
  virtual ~TKsDataSet() = default;
  virtual void Execute(const std::string& sql, const std::vector<TKsSqlValue>& params) = 0;
  void Execute(const std::string& sql) { Execute(sql, {}); }
  // The rows of a query, every column as text (bytes for binary columns).
  virtual std::vector<TKsSqlRow> Query(const std::string& sql, const std::vector<TKsSqlValue>& params) = 0;
  std::vector<TKsSqlRow> Query(const std::string& sql) { return Query(sql, {}); }
  virtual bool Connected() const = 0;
  virtual void Close() = 0;
};

// How a connection is opened: the ODBC connection string (with credentials) goes to the
// connector and nowhere else. The default connector opens an ODBC connection; tests install
// their own.
using TKsDatabaseConnector = std::unique_ptr<TKsDataSet> (*)(const std::string& connectionString);
void SetDatabaseConnector(TKsDatabaseConnector connector);  // null: ODBC
std::unique_ptr<TKsDataSet> OpenOdbcConnection(const std::string& connectionString);

// A name as a back-quoted identifier (an inner back-quote doubled).
std::string SqlIdentifier(const std::string& name);
// A value of an ODBC connection string: in braces (closing braces doubled) when it holds a
// semicolon or a brace.
std::string OdbcAttributeValue(const std::string& value);

// The connection settings kept in the settings store.
struct TKsDatabaseSettings {
  std::string Driver = "MariaDB Unicode";
  std::string Port = "3306";
  std::string User;
  std::string Password;
  std::string Socket;  // a local socket in place of host and port when set
};
TKsDatabaseSettings ReadDatabaseSettings();
std::string DatabaseSettingsKey();

// ---------------------------------------------------------------------------------------
class TDataBaseConnectionInformation : public TKsObject {
  KS_CLASS(TDataBaseConnectionInformation, TKsObject)

 public:
  TDataBaseConnectionInformation() = default;
  TDataBaseConnectionInformation(const std::string& servername, const std::string& displayname);
  ~TDataBaseConnectionInformation() override;

  std::string fdisplayname;
  std::string fservername;
  std::string fdatabasename;
  std::string fsslkey;
  std::string fsslcert;
  std::string fsslca;
  std::vector<std::string> tableNameOrder;  // never cleared

  // The description whose blocks a checkpoint export writes; the base writes none.
  virtual std::unique_ptr<TExportDescription, TKsObjectFree> BuildAuxFileExportFormat(TKsGenericDataModel* DataModel);

  void SetDataBaseConnectionInformation(const std::string& servername, const std::string& databasename);
  void SetSSLInfo(const std::string& sslkey, const std::string& sslcert, const std::string& sslca);
  void SetDisplayName(const std::string& displayname) { fdisplayname = displayname; }
  std::string GetButtonName() const { return fdisplayname + " (" + fservername + ")"; }
  bool HasAValidSetup() const;
  bool PresentlyConnected() const;
  void DisconnectFromDataBase();
  // The ODBC connection string (credentials from the settings store).
  std::string ConnectionString() const;
  void ConnectToDataBase();
  // The data set of the open connection, or null.
  TKsDataSet* DataSet() const { return PresentlyConnected() ? dataSet_.get() : nullptr; }

  void WriteGenericDataToDB(const std::string& tablename, const std::string& schema, const std::string& header,
                            const std::vector<std::string>& data);
  void ExecuteStatment(const std::string& sqlstatment);
  void PopulateListOfCheckPoints(std::vector<std::string>& theCheckPoints);
  void PrepareCheckpointDatabase(const std::string& name);
  void ExportCheckPoint(const std::string& theName, TKsGenericDataModel* ps);
  void ImportCheckPoint(const std::string& theName);
  void WriteCheckpointAsAuxFile(const std::string& file, const std::string& databaseName);
  void ExportFile(const std::string& dbName, const std::string& filenametoupload);
  void GetListOfFiles(std::vector<std::string>& filenames);
  void DownloadFile(const std::string& theName, const std::string& theFileNameToSave);
  static std::string GetAppDataPath();

  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;

 private:
  std::unique_ptr<TKsDataSet> dataSet_;
};

// The process-wide list of connection objects (empty unless something adds one).
std::vector<std::unique_ptr<TDataBaseConnectionInformation, TKsObjectFree>>& DataBaseConnections();

// What opens a checkpoint's auxiliary file as a case (the main window's open-case request);
// nothing is opened until the window layer installs it.
using TKsOpenCaseRequest = void (*)(const std::string& fileName, const std::string& format);
void SetOpenCaseRequest(TKsOpenCaseRequest request);
