// Export Findings: the findings the table shows, written as CSV on a worker.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <chrono>
#include <system_error>

#include "app/check_window/findings_model.h"
#include "app/check_window/frm_library_check.h"
#include "app/window_system/error_message.h"
#include "app/window_system/export_folder.h"
#include "app/window_system/platform_services.h"
#include "core/check/findings_csv.h"
#include "core/files/file_system.h"

namespace melvo {
namespace {

// Short exports end within the user's action; longer ones say so.
constexpr std::chrono::milliseconds kOneFrame{16};

}  // namespace

void frmLibraryCheck::exportFindings() {
  const auto& saveFileName = host().services().saveFileName;
  // Without a save dialog service nothing happens.
  if (!saveFileName) return;
  // Counts the rows the current kind filter shows.
  if (m_model->rowCount() == 0) {
    m_lblCheckStatus->setText(tr("No findings are shown, so there is nothing to export."));
    return;
  }
  QString chosen = saveFileName(this, tr("Export Findings"),
                                QDir(exportStartFolder(host().settings())).filePath(QStringLiteral("Findings.csv")),
                                tr("CSV Files (*.csv)"), nullptr);
  if (chosen.isEmpty()) return;
  // ".csv" is appended only when the chosen name has no suffix.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".csv");
  // The shown rows are copied, so the worker never reads the model while batches change it.
  std::vector<FindingRow> rows;
  for (const FindingRow* row : m_model->shownRows()) rows.push_back(*row);
  m_exportPath = chosen;
  m_exportCount = rows.size();
  try {
    // The file name is encoded to bytes here, on the UI thread.
    m_export.start([rows = std::move(rows), file = QFile::encodeName(chosen).toStdString()](auto& sink) {
      std::vector<const FindingRow*> shown;
      for (const FindingRow& row : rows) shown.push_back(&row);
      try {
        const std::string csv = findingsCsv(shown);
        // A cancelled export writes nothing.
        if (!sink.cancelled()) fileSystem().WriteWholeFile(file, csv);
      } catch (const std::exception& e) {
        // The worker's result is the failure text, or an empty string on success, handed to
        // exportEnded.
        return errorCause(e);
      }
      return QString();
    });
  } catch (const std::system_error& e) {
    showError(this, tr("Cannot export the findings to %1.").arg(chosen), e);
    return;
  }
  // The Exporting message appears only when the job hasn't finished within one frame.
  if (!m_export.finishWithin(kOneFrame)) {
    m_lblCheckStatus->setText(tr("Exporting %1 findings to %2...").arg(m_exportCount).arg(m_exportPath));
  }
}

void frmLibraryCheck::exportEnded(const QString& failure) {
  if (!failure.isEmpty()) {
    showError(this, tr("Cannot export the findings to %1.").arg(m_exportPath), failure);
    return;
  }
  // The folder is remembered only after a successful export.
  rememberExportFolder(host().settings(), m_exportPath);
  m_lblCheckStatus->setText(tr("Exported %1 findings to %2").arg(m_exportCount).arg(m_exportPath));
}

}  // namespace melvo
