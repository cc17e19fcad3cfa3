#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace zol {

// One row of a statement's result as a reader hands it on: its columns' names and values,
// each value as Qt's driver for the database gives it, whoever read the row.
class ResultRow {
public:
    virtual ~ResultRow() = default;
    virtual int count() const = 0;
    virtual QString name(int index) const = 0;
    virtual QVariant value(int index) const = 0;
};

// The current row of a Qt query.
class QueryRow final : public ResultRow {
public:
    explicit QueryRow(const QSqlQuery& query) : query_(query) {}
    int count() const override { return query_.record().count(); }
    QString name(int index) const override { return query_.record().fieldName(index); }
    QVariant value(int index) const override { return query_.value(index); }

private:
    const QSqlQuery& query_;
};

} // namespace zol
