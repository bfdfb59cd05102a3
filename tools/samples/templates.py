"""Sample documents of the demo document server: short Polish templates made from a
document's name, in formats a desktop opens (.rtf, .txt, .html, .csv, .pdf).

Every file is deterministic: the same name gives the same bytes.
"""

import html as htmlmod
import os

import texts

DOTS = ".........................................."
PLACE_DATE = "[miejscowość], dnia .........................."


def title_of(name):
    return os.path.splitext(name)[0]


def category_of(patch):
    return " / ".join(p for p in patch.split("\\") if p)


def document(name, patch):
    ext = os.path.splitext(name)[1].lower()
    maker = {".rtf": rtf_document, ".txt": txt_document, ".html": html_document,
             ".csv": csv_document}.get(ext)
    if maker is None:
        raise ValueError(f"no template for {name}")
    return maker(title_of(name), category_of(patch))


# --- the text of a template, as blocks ------------------------------------------------------
# ("title", text) ("center", text) ("right", text) ("h", text) ("p", text) ("sig", [labels])

def has(title, *words):
    t = title.lower()
    return any(w in t for w in words)


def parties(title):
    if has(title, "o pracę", "zmieniające warunki pracy", "stosunku pracy"):
        return "Pracodawca", "Pracownik"
    if has(title, "najmu", "dzierżawy", "użyczenia", "leasingu"):
        if has(title, "dzierżawy"):
            return "Wydzierżawiający", "Dzierżawca"
        if has(title, "leasingu"):
            return "Finansujący", "Korzystający"
        if has(title, "użyczenia"):
            return "Użyczający", "Biorący do używania"
        return "Wynajmujący", "Najemca"
    if has(title, "sprzedaży", "kupna"):
        return "Sprzedający", "Kupujący"
    if has(title, "darowizny"):
        return "Darczyńca", "Obdarowany"
    if has(title, "przewozu", "transportowych", "przewozy", "pojazdu z kierowcą"):
        return "Zleceniodawca", "Przewoźnik"
    if has(title, "spedycji"):
        return "Zleceniodawca", "Spedytor"
    if has(title, "zlecenia"):
        return "Zleceniodawca", "Zleceniobiorca"
    if has(title, "pożyczki"):
        return "Pożyczkodawca", "Pożyczkobiorca"
    if has(title, "dostawy"):
        return "Zamawiający", "Dostawca"
    if has(title, "agencyjna", "komisu"):
        return "Dający zlecenie", "Przyjmujący zlecenie"
    if has(title, "przelewu wierzytelności"):
        return "Cedent", "Cesjonariusz"
    if has(title, "ugoda", "porozumienie o rozłożeniu", "uznanie długu"):
        return "Wierzyciel", "Dłużnik"
    if has(title, "spółki", "konsorcjum"):
        return "Wspólnik", "Wspólnik"
    if has(title, "powierzenia przetwarzania"):
        return "Administrator", "Podmiot przetwarzający"
    return "Zamawiający", "Wykonawca"


def contract_blocks(title):
    a, b = parties(title)
    subject = texts.subject_of(title)
    blocks = [
        ("title", title.upper()),
        ("center", "zawarta w dniu .......................... w .........................................."),
        ("p", "pomiędzy:"),
        ("p", f"{DOTS}{DOTS}, z siedzibą w {DOTS}, NIP .................., "
              f"reprezentowanym przez {DOTS}, zwanym dalej „{a}”,"),
        ("p", "a"),
        ("p", f"{DOTS}{DOTS}, z siedzibą (zamieszkałym) w {DOTS}, NIP (PESEL) .................., "
              f"zwanym dalej „{b}”,"),
        ("p", "o następującej treści:"),
        ("h", "§ 1. Przedmiot umowy"),
        ("p", f"1. {subject}"),
        ("p", f"2. Szczegółowy zakres określa załącznik nr 1 do umowy: {DOTS}"),
        ("h", "§ 2. Termin"),
        ("p", "Umowa zostaje zawarta na okres od .......................... do .........................."
              " (na czas nieokreślony*)."),
        ("h", "§ 3. Wynagrodzenie i płatności"),
        ("p", "1. Z tytułu wykonania umowy przysługuje wynagrodzenie w kwocie ................ zł "
              "netto (słownie: .......................................................... złotych)."),
        ("p", "2. Zapłata nastąpi przelewem na rachunek bankowy wskazany w fakturze (rachunku), "
              "w terminie ........ dni od dnia jej doręczenia."),
        ("h", "§ 4. Obowiązki stron"),
        ("p", f"1. {a} zobowiązuje się do: {DOTS}{DOTS}"),
        ("p", f"2. {b} zobowiązuje się do: {DOTS}{DOTS}"),
        ("h", "§ 5. Postanowienia końcowe"),
        ("p", "1. Zmiany umowy wymagają formy pisemnej pod rygorem nieważności."),
        ("p", "2. W sprawach nieuregulowanych umową mają zastosowanie przepisy Kodeksu cywilnego"
              + (" i Kodeksu pracy." if a == "Pracodawca" else ".")),
        ("p", "3. Umowę sporządzono w dwóch jednobrzmiących egzemplarzach, po jednym dla każdej ze stron."),
        ("p", "* niepotrzebne skreślić"),
        ("sig", [a, b]),
    ]
    return blocks


def letter_blocks(title):
    sender = "(imię i nazwisko / pieczęć firmy)" if not has(title, "pracownika") else "(imię i nazwisko pracownika)"
    addressee = texts.addressee_of(title)
    blocks = [
        ("right", PLACE_DATE),
        ("p", DOTS),
        ("p", DOTS),
        ("p", sender),
    ]
    if addressee:
        blocks.append(("right", addressee))
    blocks += [
        ("right", DOTS),
        ("right", DOTS),
        ("right", "(adresat)"),
        ("title", title.upper()),
    ]
    for paragraph in texts.letter_body(title):
        blocks.append(("p", paragraph))
    blocks += [
        ("right", "Z poważaniem"),
        ("sig", ["", "(podpis)"]),
        ("p", "Załączniki:"),
        ("p", "1. " + DOTS),
        ("p", "2. " + DOTS),
    ]
    return blocks


def protocol_blocks(title):
    second = ("Przekazujący", "Przyjmujący") if has(title, "przekazania", "zdawczo", "wydania",
                                                       "zwrotu", "zdania", "odbioru") else None
    blocks = [
        ("title", title.upper()),
        ("center", "sporządzony w dniu .......................... w .........................................."),
        ("h", "1. Obecni"),
        ("p", "1) " + DOTS + " - " + DOTS),
        ("p", "2) " + DOTS + " - " + DOTS),
        ("p", "3) " + DOTS + " - " + DOTS),
        ("h", "2. Przedmiot"),
        ("p", texts.subject_of(title)),
        ("p", DOTS + DOTS),
        ("h", "3. Ustalenia"),
        ("p", DOTS + DOTS),
        ("p", DOTS + DOTS),
        ("p", DOTS + DOTS),
        ("h", "4. Uwagi i zastrzeżenia"),
        ("p", DOTS + DOTS),
        ("p", "Na tym protokół zakończono i po odczytaniu podpisano."),
    ]
    blocks.append(("sig", list(second) if second else ["Sporządził", "Zatwierdził"]))
    return blocks


def rules_blocks(title):
    blocks = [
        ("right", PLACE_DATE),
        ("title", title.upper()),
    ]
    for heading, lines in texts.rules_body(title):
        blocks.append(("h", heading))
        for line in lines:
            blocks.append(("p", line))
    blocks.append(("sig", ["Opracował", "Zatwierdził"]))
    return blocks


def form_blocks(title):
    blocks = [
        ("p", "(pieczęć firmy)"),
        ("right", PLACE_DATE),
        ("title", title.upper()),
        ("center", "Nr .................. / .........."),
    ]
    for label in texts.form_fields(title):
        blocks.append(("p", f"{label}: {DOTS}"))
    blocks.append(("sig", ["Wystawił", "Otrzymał"]))
    return blocks


CONTRACT_WORDS = ("umowa", "aneks", "porozumienie", "ugoda", "uznanie")
RULES_WORDS = ("instrukcja", "regulamin", "polityka", "program", "plan", "zakres", "ogólne",
               "warunki", "informacja", "instruktaż")
# informations that are letters rather than rules
INFORMATION_LETTERS = ("o warunkach zatrudnienia", "świadka", "z otwarcia", "o niezgodnej",
                       "o zmianie", "o realizacji", "o grupie", "o ryzyku zawodowym dla")
FORM_WORDS = ("faktura", "rachunek", "nota", "dowód", "duplikat", "karta", "dokument", "zlecenie",
              "zamówienie", "kwestionariusz", "formularz", "strona", "tablica", "wpis", "test",
              "kontrola", "raport", "kompensata", "potwierdzenie", "skierowanie", "zestawienie",
              "obowiązki", "specyfikacja", "siwz", "załącznik", "opis", "założenia", "gwarancja")


def blocks_for(title):
    t = title.lower()
    first = t.split(" ")[0]
    if first in CONTRACT_WORDS or t.startswith("ogólne warunki umowy"):
        return contract_blocks(title)
    if first == "protokół":
        return protocol_blocks(title)
    if first in RULES_WORDS and not has(title, *INFORMATION_LETTERS):
        return rules_blocks(title)
    if first in FORM_WORDS or t.startswith("list przewozowy"):
        return form_blocks(title)
    return letter_blocks(title)


def footer(category):
    return f"Wzór dokumentu. Kategoria: {category}. Pola wykropkowane i w nawiasach kwadratowych należy uzupełnić."


# --- RTF ------------------------------------------------------------------------------------

def rtf_escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            try:
                b = ch.encode("cp1250")
                out.append("\\'%02x" % b[0])
            except UnicodeEncodeError:
                code = ord(ch)
                out.append("\\u%d?" % (code if code < 32768 else code - 65536))
    return "".join(out)


def rtf_document(title, category):
    lines = [
        r"{\rtf1\ansi\ansicpg1250\deff0\deflang1045",
        r"{\fonttbl{\f0\froman\fcharset238 Times New Roman;}{\f1\fswiss\fcharset238 Arial;}}",
        r"{\info{\title " + rtf_escape(title) + r"}}",
        r"\paperw11906\paperh16838\margl1417\margr1417\margt1417\margb1417",
        r"\pard\plain\f0\fs22",
    ]
    for block in blocks_for(title):
        kind = block[0]
        if kind == "title":
            lines.append(r"\pard\qc\sb360\sa240\f1\fs28\b " + rtf_escape(block[1]) + r"\b0\fs22\f0\par")
        elif kind == "center":
            lines.append(r"\pard\qc\sa120 " + rtf_escape(block[1]) + r"\par")
        elif kind == "right":
            lines.append(r"\pard\qr\sa120 " + rtf_escape(block[1]) + r"\par")
        elif kind == "h":
            lines.append(r"\pard\ql\sb200\sa80\b " + rtf_escape(block[1]) + r"\b0\par")
        elif kind == "p":
            lines.append(r"\pard\qj\sa100 " + rtf_escape(block[1]) + r"\par")
        elif kind == "sig":
            left, right = block[1]
            lines.append(r"\pard\ql\sb720\tx5669 ..............................\tab ..............................\par")
            lines.append(r"\pard\ql\tx5669\fs18 " + rtf_escape(left) + r"\tab " + rtf_escape(right) + r"\fs22\par")
    lines.append(r"\pard\qc\sb600\fs16\i " + rtf_escape(footer(category)) + r"\i0\fs22\par")
    lines.append("}")
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


# --- plain text -----------------------------------------------------------------------------

def wrap(text, width=90):
    words, lines, line = text.split(" "), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    lines.append(line)
    return lines


def txt_document(title, category):
    lines = [title.upper(), "=" * len(title), ""]
    for heading, paragraphs in texts.info_body(title):
        if heading:
            lines += [heading, "-" * len(heading)]
        for p in paragraphs:
            lines += wrap(p)
        lines.append("")
    lines += wrap(footer(category))
    return b"\xef\xbb\xbf" + ("\r\n".join(lines) + "\r\n").encode("utf-8")


# --- HTML -----------------------------------------------------------------------------------

def html_document(title, category):
    e = htmlmod.escape
    parts = [
        "<!DOCTYPE html>",
        '<html lang="pl">',
        "<head>",
        '<meta charset="utf-8">',
        f"<title>{e(title)}</title>",
        "<style>body{font-family:Arial,sans-serif;max-width:52em;margin:2em auto;line-height:1.4}"
        "table{border-collapse:collapse;width:100%}th,td{border:1px solid #888;padding:.3em .5em;text-align:left}"
        "th{background:#e8eef6}footer{margin-top:2em;font-size:.85em;color:#555}</style>",
        "</head>",
        "<body>",
        f"<h1>{e(title)}</h1>",
    ]
    for heading, paragraphs in texts.info_body(title):
        if heading:
            parts.append(f"<h2>{e(heading)}</h2>")
        bullets = [p[2:] for p in paragraphs if p.startswith("- ")]
        for p in paragraphs:
            if not p.startswith("- "):
                parts.append(f"<p>{e(p)}</p>")
        if bullets:
            parts.append("<ul>" + "".join(f"<li>{e(b)}</li>" for b in bullets) + "</ul>")
    table = texts.html_table(title)
    if table:
        header, rows = table
        parts.append("<table>")
        parts.append("<tr>" + "".join(f"<th>{e(h)}</th>" for h in header) + "</tr>")
        for row in rows:
            parts.append("<tr>" + "".join(f"<td>{e(c)}</td>" for c in row) + "</tr>")
        parts.append("</table>")
    parts += [f"<footer>{e(footer(category))}</footer>", "</body>", "</html>"]
    return ("\r\n".join(parts) + "\r\n").encode("utf-8")


# --- CSV ------------------------------------------------------------------------------------

def csv_field(v):
    v = str(v)
    if any(c in v for c in ';"\r\n'):
        return '"' + v.replace('"', '""') + '"'
    return v


def csv_document(title, category):
    header, rows = texts.csv_table(title)
    lines = [csv_field(title)]
    lines.append(";".join(csv_field(h) for h in header))
    for row in rows:
        lines.append(";".join(csv_field(c) for c in row))
    return b"\xef\xbb\xbf" + ("\r\n".join(lines) + "\r\n").encode("utf-8")


# --- PDF ------------------------------------------------------------------------------------
# A one-page PDF with the standard Helvetica font; Polish letters are reached through an
# encoding whose differences name their glyphs.

PDF_POLISH = "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"
PDF_GLYPHS = ["Aogonek", "aogonek", "Cacute", "cacute", "Eogonek", "eogonek", "Lslash", "lslash",
              "Nacute", "nacute", "Oacute", "oacute", "Sacute", "sacute", "Zacute", "zacute",
              "Zdotaccent", "zdotaccent"]
PDF_FIRST_CODE = 0xA0 + 1


def pdf_string(text):
    out = bytearray(b"(")
    for ch in text:
        if ch in PDF_POLISH:
            out.append(PDF_FIRST_CODE + PDF_POLISH.index(ch))
        elif ch in "()\\":
            out += b"\\" + ch.encode("ascii")
        elif 32 <= ord(ch) < 127:
            out += ch.encode("ascii")
        elif ch == "–":
            out += b"-"
        else:
            raise ValueError(f"no PDF glyph for {ch!r} in {text!r}")
    out += b")"
    return bytes(out)


def declaration_pdf(name, description):
    code = title_of(name)
    lines = [(18, 780, code)]
    y = 750
    for line in wrap(description, 80):
        lines.append((11, y, line))
        y -= 15
    y -= 15
    for line in ["Formularz przeznaczony do wypełnienia i wysłania drogą elektroniczną.",
                 "Przed wysłaniem sprawdź, czy wzór jest aktualny dla okresu, którego dotyczy deklaracja.",
                 "Po wysłaniu pobierz urzędowe poświadczenie odbioru (UPO)."]:
        lines.append((10, y, line))
        y -= 14
    stream = bytearray(b"BT\n")
    for size, ypos, text in lines:
        stream += b"/F1 %d Tf 1 0 0 1 56 %d Tm " % (size, ypos) + pdf_string(text) + b" Tj\n"
    stream += b"ET\n"
    differences = b"[%d %s]" % (PDF_FIRST_CODE, b" ".join(b"/" + g.encode() for g in PDF_GLYPHS))
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
        b"/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
        b"/Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences " + differences + b" >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + bytes(stream) + b"endstream",
        b"<< /Title " + pdf_string(code) + b" /Producer (sample generator) >>",
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for i, obj in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + obj + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, len(objects), xref)
    return bytes(out)
