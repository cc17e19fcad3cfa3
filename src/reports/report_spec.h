#pragma once

// Placeholder: the report specification is being written.
namespace zol {
struct ReportSpec {
};
} // namespace zol
