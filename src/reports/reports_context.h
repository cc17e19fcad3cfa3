#pragma once

#include "db/db_context.h"
#include "reports/report_spec.h"

namespace zol {

// The database's context, the settings of the report being made (ReportSpec) and the company name
// its heading shows.
struct ReportsContext : DbContext {
    using DbContext::DbContext;
    ReportSpec reportSpec;
    QString companyName;       // for report headings
};

} // namespace zol
