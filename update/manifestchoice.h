#pragma once

#include <QString>
#include <QStringView>

namespace update
{

// The setting that holds the update manifest address of an edition. The edition string is
// compared exactly (case and blanks count) with the editions that have a manifest of their
// own, in this order: "Remvid KV", "Ulvex KV", "TARVIK 2015 - CENTRUM DOKUMENTACJI",
// "TARVIK 2015 - PRZETARGI", "TARVIK 2015-DEKLARACJE", "TARVIK 2015", "TARVIK 2015 - TRANSPORT".
// Any other edition, among them "TARVIK 2015 - WYCENY I KOSZTORYSY" and "TARVIK 2015 - DODATKI",
// keeps the initial address: the Ulvex KV edition's manifest.
QStringView manifestSettingName(const QString &edition);

// The manifest address of an edition: the value of its setting (platform::setting).
QString manifestAddress(const QString &edition);

} // namespace update
