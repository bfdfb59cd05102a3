/*
 * Turns an edition string into a manifest address in two steps: a table scan picks a setting name,
 * then platform::setting is asked for its value.
 */
#include "update/manifestchoice.h"

#include "platform/settings.h"

namespace update
{

namespace
{

// Both views must point at string literals, since manifestSettingName returns one that outlives
// the call.
struct EditionManifest {
    QStringView edition;
    QStringView setting;
};

// In the order in which the editions are compared.
constexpr EditionManifest editionManifests[] = {
    {u"Remvid KV", u"MANIFEST_REMVID_KV"},
    {u"Ulvex KV", u"MANIFEST_ULVEX_KV"},
    {u"TARVIK 2015 - CENTRUM DOKUMENTACJI", u"MANIFEST_CENTRUM_DOKUMENTACJI"},
    {u"TARVIK 2015 - PRZETARGI", u"MANIFEST_PRZETARGI"},
    {u"TARVIK 2015-DEKLARACJE", u"MANIFEST_DEKLARACJE"},
    {u"TARVIK 2015", u"MANIFEST_TARVIK_2015"},
    {u"TARVIK 2015 - TRANSPORT", u"MANIFEST_TRANSPORT"},
};

// The address the update component starts with.
constexpr QStringView initialManifestSetting = u"MANIFEST_ULVEX_KV";

} // namespace

QStringView manifestSettingName(const QString &edition)
{
    QStringView chosen = initialManifestSetting;
    // No early exit, so the last of any duplicate rows would win; an empty edition matches no row
    // and keeps the initial setting.
    for (const EditionManifest &row : editionManifests) {
        if (edition == row.edition) // exact, case-sensitive
            chosen = row.setting;
    }
    return chosen;
}

QString manifestAddress(const QString &edition)
{
    return platform::setting(manifestSettingName(edition));
}

} // namespace update
