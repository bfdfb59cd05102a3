/*
 * Builds the HTML of three Polish help texts and the helpers that turn it into one string. Each
 * text is a list of fragments, with link addresses read from the settings and escaped on the way
 * in. joinHelpLines() then puts a blank between neighbouring fragments, so the split into entries
 * decides where blanks appear. The style sheet is separate from the markup and has to be given to
 * the document before the HTML is loaded.
 */
#include "declarations/helptexts.h"

#include "platform/settings.h"

using namespace Qt::StringLiterals;

namespace declarations {

namespace {

// The address a setting holds, ready to stand in an attribute or as text.
QString address(QStringView setting)
{
    // Escaping covers the double quote, which would otherwise end the href attribute, as well as
    // &, < and >. For example, a=1&b=2 becomes a=1&amp;b=2, and the HTML parser turns it back into
    // the original when it reads the link.
    return platform::setting(setting).toHtmlEscaped();
}

// Both arguments go into the markup exactly as given. The caller must therefore pass an href that
// is already escaped, as address() returns it, and a label that is valid markup.
QString link(const QString &href, const QString &label)
{
    return u"<a href=\""_s + href + u"\">"_s + label + u"</a>"_s;
}

// A link whose label is its own address.
QString addressLink(QStringView setting)
{
    // The setting is read once and used twice, so the visible label and the target cannot differ.
    // Escaping suits both places, attribute and text.
    const QString a = address(setting);
    return link(a, a);
}

} // namespace

// The settings are read on each call, so a changed address appears only in a list built
// afterwards; a panel already filled keeps the old one.
QStringList desktopApplicationHelpLines()
{
    // Entries are fragments, not complete elements: a span often opens in one entry and closes in
    // a later one, so moving or removing a single entry can unbalance the markup. Adjacent
    // literals with no comma between them form one entry, so a lost comma silently merges two
    // entries and drops the blank the join would have added.
    return {
        u"<b><span style=\"font-size:12pt\">Aplikacja e-Deklaracje Desktop umożliwiająca złożenie formularzy "
        u"elektronicznych bez podpisu kwalifikowanego</span></b>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">Najnowsza wersja 5.0.2 aplikacji e-Deklaracje Desktop jest narzędziem do "
        u"wysyłania zeznań i deklaracji PIT-16, PIT-16(zmiany), PIT-16A, PIT-19A, PIT-28, PIT-36, PIT-36L, PIT-37, "
        u"PIT-38, PIT-39, PCC-3, VAT-7, VAT-7D oraz VAT-7K bez podpisu kwalifikowanego. Do działania aplikacji "
        u"potrzebny jest program Adobe Reader w wersji 8.1.4 lub nowszej. Aplikacja działa w systemach Windows, "
        u"Linux i Mac."_s,
        u"Aby pobrać aplikację bez udziału instalatora "_s + link(address(u"HELP_DESKTOP_APP_ADDRESS"), u"kliknij tutaj"_s)
            + u"</span>"_s,
        u"<br><br><ul><li>"_s,
        u"<span style=\"font-size:11pt\">środowisko uruchomieniowe Adobe AIR w minimalnej wersji 2.0 (najnowsza "
        u"wersja do pobrania znajduje się na stronie WWW:"_s,
        addressLink(u"HELP_AIR_ADDRESS") + u" )</span>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">wtyczka do przeglądarek internetowych Adobe Flash Player w minimalnej "
        u"wersji 9.0.115 - niezbędna do uruchomienia instalacji on-line aplikacji (najnowsza wersja do pobrania "
        u"znajduje się na stronie WWW:"_s,
        addressLink(u"HELP_FLASH_ADDRESS") + u" )</span>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">program do odczytu dokumentów PDF Adobe Reader w minimalnej wersji 8.1.4 "
        u"(najnowsza wersja do pobrania znajduje się na stronie WWW:"_s,
        addressLink(u"HELP_READER_ADDRESS") + u")</span>"_s,
        u"</li></ul>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">"_s
            + link(address(u"HELP_DESKTOP_MANUAL_ADDRESS"), u"Instrukcja aplikacji e-Deklaracje Desktop."_s)
            + u"</span>"_s,
        u"<ul><li></li></ul>"_s,
        u"<br><br>"_s,
    };
}

// HELP_PLUGIN_ADDRESS is also used by interactiveFormsHelpLines(), so changing that setting moves
// the plug-in link in both texts. The portal and manuals addresses are shown in full as their own
// labels, while the plug-in address stays behind a phrase.
QStringList pluginHelpLines()
{
    // The full stop after the portal link is appended with + rather than given its own entry,
    // because the join would put a blank in front of it.
    return {
        u"<p align=\"center\"><b><span style=\"font-size:11pt\">Wtyczka (plug-in) niezbędna przy składaniu "
        u"dokumentów bezpośrednio z formularzy interaktywnych</span></b></p>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">Niezbędna do składania drogą elektroniczną deklaracji podatkowych, "
        u"wypełnianych w interaktywnych formularzach w formacie PDF, dostępnych na stronie"_s,
        addressLink(u"HELP_PORTAL_ADDRESS") + u".</span>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">"_s
            + link(address(u"HELP_PLUGIN_ADDRESS"), u"Aby pobrać wtyczkę kliknij tu"_s) + u"</span>"_s,
        u"<br><br>"_s,
        u"<span style=\"font-size:11pt\">Szczegółowy opis odinstalowania i instalacji wtyczki znajduje się w "
        u"instrukcji użytkownika interaktywnych formularzy deklaracji i podań składanych od roku 2013, "
        u"opatrywanych kwalifikowanym podpisem elektronicznym albo podpisem niekwalifikowanym (dane "
        u"autoryzujące), w wersji 1.1, dostępnej na stronie:"_s,
        addressLink(u"HELP_MANUALS_ADDRESS") + u"</span>"_s,
    };
}

// The item numbers are typed into the text, which is why the list asks for no markers of its own;
// adding or removing an item means renumbering by hand. Numbers 1 to 3 further down are plain text
// separated by line breaks, not a list.
QStringList interactiveFormsHelpLines()
{
    // Blanks come from two sources. Where a number and its link are separate entries, as with "3."
    // and the plug-in link, the join supplies the blank; where they are concatenated, as in "1. "
    // before UPL-1, the literal must carry it.
    return {
        // The heading and the first two items are kept on two lines each; the first part
        // ends with a blank, and the join adds one more (the panel shows one).
        u"<p align=\"center\"><b><span style=\"font-size:12pt\">Formularze interaktywne dla dokumentów "
        u"składanych drogą elektroniczną - "_s,
        u"Informacje ogólne.</span></b></p>"_s,
        u"<p align=\"center\"></p>"_s,
        u"<b><span style=\"font-size:10pt\">Formularze związane z dokumentami elektronicznymi które należy złożyć "
        u"w formie papierowej:</span></b>"_s,
        u"<ul style=\"list-style-type:none\">"_s,
        u"<li>1. "_s + link(address(u"HELP_UPL1_ADDRESS"), u"UPL-1"_s)
            + u" - pełnomocnictwo do podpisywania deklaracji składanej "_s,
        u"za pomocą środków komunikacji elektronicznej</li>"_s,
        u"<li>2."_s + link(address(u"HELP_OPL1_ADDRESS"), u" OPL-1"_s)
            + u" - zawiadomienie o odwołaniu pełnomocnictwa do podpisywania deklaracji "_s,
        u"składanej za pomocą środków komunikacji elektronicznej</li>"_s,
        u"</ul>"_s,
        u"<br><br>"_s,
        u"<b>Do prawidłowego wysłania danych drogą elektroniczną z formularzy niezbędne jest zainstalowanie w "
        u"systemie</b>:"_s,
        u"<br><br><br>"_s,
        u"1. Zestaw do składania podpisu elektronicznego (czytnik i oprogramowanie) - w przypadku wysyłania "
        u"formularzy podpisanych podpisem elektronicznym weryfikowanym za pomocą ważnego kwalifikowanego "
        u"certyfikatu."_s,
        u"<br>"_s,
        u"2. Program Adober Reader dostępny nieodpłatnie na"_s,
        link(address(u"HELP_READER_ADDRESS"), u"stronie producenta"_s) + u"."_s,
        u"Interaktywne formularze wymagają co najmniej wersji 8.1.4."_s,
        u"<br>"_s,
        u"3."_s,
        link(address(u"HELP_PLUGIN_ADDRESS"), u"Wtyczka (plug-in) v.3.0.0"_s),
        u"<br><br>"_s,
        u"Niezbędna do wysyłania drogą elektroniczną dokumentów podatkowych, wypełnianych w interaktywnych "
        u"formularzach w formacie PDF. Więcej informacji na temat wtyczki można znaleźć w zakładce Instrukcje"_s,
        u"<br><br>"_s,
        u"W przypadku wysyłania formularzy drogą elektroniczną podpisanych podpisem elektronicznym "
        u"nieweryfikowanym za pomocą ważnego kwalifikowanego certyfikatu konieczne jest pobranie i zainstalowanie "
        u"wersji 3.0.0 wtyczki lub nowszej."_s,
        u"<br><br>"_s,
        u"<b>Instalacja wtyczki nie jest konieczna w przypadku wysyłania formularzy wyłącznie podpisanych "
        u"podpisem elektronicznym nieweryfikowanym za pomocą ważnego kwalifikowanego certyfikatu za pomocą "
        u"aplikacji e-Deklaracje Desktop.</b>"_s,
    };
}

QString joinHelpLines(const QStringList &lines)
{
    // The blank goes between entries only: "a", "b" gives "a b", one entry comes back unchanged,
    // and an empty list gives an empty string.
    return lines.join(u' ');
}

QString helpTextStyleSheet()
{
    // QTextDocument applies its default style sheet while it parses HTML, so this must be set
    // before setHtml(), as makePanel() does. Setting it later leaves text that is already loaded
    // unchanged.
    return u"a { color: #ff0000; }"_s;
}

} // namespace declarations
