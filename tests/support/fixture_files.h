#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers for tests that work on copies of the fixtures in tests/fixtures.
namespace zoltest {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray fixtureBytes(const QString& name)
{
    return readBytes(QStringLiteral(ZOL_FIXTURES) + QLatin1Char('/') + name);
}

// Copies a fixture to target (a writable copy, whatever the fixture's own permissions).
inline bool copyFixture(const QString& name, const QString& target)
{
    const QByteArray bytes = fixtureBytes(name);
    return !bytes.isEmpty() && writeBytes(target, bytes);
}

} // namespace zoltest
