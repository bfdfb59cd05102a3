"""Wording of the sample templates: chosen by words of the document's title."""

DOTS = ".........................................."


def has(title, *words):
    t = title.lower()
    return any(w in t for w in words)


def lower_first(text):
    return text[:1].lower() + text[1:]


def subject_of(title):
    """One sentence naming what the document is about."""
    t = title.lower()
    if t.startswith("umowa") or t.startswith("aneks") or t.startswith("porozumienie"):
        if has(title, "o pracę"):
            return ("Pracodawca zatrudnia Pracownika na stanowisku .................................... "
                    "w pełnym (w ....... ) wymiarze czasu pracy, miejsce wykonywania pracy: " + DOTS + ".")
        if has(title, "przewozu", "transportowych", "przewozy", "spedycji", "pojazdu z kierowcą"):
            return ("Przedmiotem umowy jest wykonywanie przewozów drogowych rzeczy na trasie (trasach) "
                    + DOTS + ", zgodnie ze zleceniami składanymi przez Zleceniodawcę.")
        if has(title, "roboty budowlane", "wykonawstwo", "wykończeniowych", "podwykonawcą"):
            return ("Przedmiotem umowy jest wykonanie robót budowlanych polegających na " + DOTS
                    + ", na nieruchomości położonej w " + DOTS + ", zgodnie z dokumentacją projektową.")
        if has(title, "najmu", "dzierżawy", "leasingu", "użyczenia"):
            return ("Przedmiotem umowy jest oddanie do używania: " + DOTS
                    + " (opis, numer identyfikacyjny, stan techniczny według protokołu zdawczo-odbiorczego).")
        if has(title, "sprzedaży", "kupna", "darowizny"):
            return ("Przedmiotem umowy jest " + DOTS + " (marka, model, rok produkcji, numer VIN / "
                    "opis rzeczy), stanowiący własność strony zbywającej, wolny od wad prawnych.")
        if has(title, "zlecenia", "o dzieło", "projektowe", "nadzoru"):
            return "Przedmiotem umowy jest wykonanie następujących czynności (dzieła): " + DOTS + "."
        if has(title, "poufności"):
            return ("Strony zobowiązują się zachować w tajemnicy wszelkie informacje handlowe, techniczne "
                    "i organizacyjne uzyskane w związku ze współpracą.")
        return "Przedmiotem umowy jest " + DOTS + "."
    if t.startswith("protokół"):
        rest = title.split(" ", 1)[1] if " " in title else title
        return "Protokół dotyczy: " + rest + " - " + DOTS + "."
    return title + ": " + DOTS + "."


def addressee_of(title):
    if has(title, "urlop", "zwolnienie od pracy", "zaliczkę", "dnia wolnego", "sprostowanie",
           "przez pracownika", "godzinach nadliczbowych"):
        return "Do pracodawcy"
    if has(title, "pozew", "sprzeciw", "klauzuli", "skarga", "kosztów sądowych"):
        return "Sąd Rejonowy (Okręgowy) w .........................................."
    if has(title, "egzekucji"):
        return "Komornik Sądowy przy Sądzie Rejonowym w .........................................."
    if has(title, "niezaleganiu w podatkach", "nadpłaty", "zaległości podatkowej", "czynny żal"):
        return "Naczelnik Urzędu Skarbowego w .........................................."
    if has(title, "interpretacji"):
        return "Dyrektor Krajowej Informacji Podatkowej"
    if has(title, "składek", "a1", "płatnika"):
        return "Zakład Ubezpieczeń Społecznych, Oddział w .........................................."
    if has(title, "pozwolenie na budowę", "warunkach zabudowy", "usunięcie drzew", "wypisu i wyrysu",
           "zajęcie pasa", "nienormatywnego", "robót budowlanych niewymagających", "rejestrację pojazdu",
           "wyrejestrowanie", "zbyciu pojazdu", "dziennika budowy"):
        return "Starosta / Prezydent Miasta / Wójt (Burmistrz) .........................................."
    if has(title, "nadzoru budowlanego", "pozwolenie na użytkowanie", "kontroli obowiązkowej",
           "katastrofie", "zakończeniu budowy", "zmianie kierownika", "terminie rozpoczęcia"):
        return "Powiatowy Inspektor Nadzoru Budowlanego w .........................................."
    if has(title, "inspektora pracy", "zaleceń pokontrolnych", "nakazu", "rozpoczęciu działalności"):
        return "Okręgowy Inspektorat Pracy w .........................................."
    if has(title, "kary pieniężnej", "kontroli drogowej", "postępowaniu administracyjnym"):
        return "Wojewódzki Inspektor Transportu Drogowego w .........................................."
    if has(title, "zezwolenie na wykonywanie zawodu", "licencję", "licencji", "zmianę danych w zezwoleniu",
           "zezwolenia zagranicznego", "zezwoleń"):
        return "Starosta (Główny Inspektor Transportu Drogowego) .........................................."
    if has(title, "ubezpieczyciel", "szkody", "odszkodowania", "ubezpieczenia"):
        return "Zakład ubezpieczeń .........................................."
    if has(title, "odwołanie do krajowej izby", "przystąpienie", "cofnięcie odwołania"):
        return "Prezes Krajowej Izby Odwoławczej"
    if has(title, "związku zawodowego"):
        return "Zarząd zakładowej organizacji związkowej"
    if has(title, "wadium", "zabezpieczenia należytego", "specyfikacji", "siwz", "rażąco niskiej",
           "uzupełnienie dokumentów", "złożenia oferty"):
        return "Zamawiający"
    return None


def letter_body(title):
    t = title.lower()
    body = []
    if t.startswith("wniosek"):
        rest = title.split(" o ", 1)[1] if " o " in title else lower_first(title)
        body.append("Na podstawie obowiązujących przepisów zwracam się z uprzejmą prośbą o " + rest + ".")
        body.append("Dane wnioskodawcy: " + DOTS + DOTS)
        body.append("Uzasadnienie: " + DOTS + DOTS + DOTS)
    elif t.startswith("zgłoszenie"):
        body.append("Niniejszym dokonuję zgłoszenia: " + lower_first(title.split(" ", 1)[1]) + ".")
        body.append("Dane wnioskodawcy: " + DOTS + DOTS)
        body.append("Uzasadnienie: " + DOTS + DOTS + DOTS)
    elif t.startswith("wezwanie") or t.startswith("przypomnienie") or t.startswith("ostateczne"):
        body.append("Działając w imieniu " + DOTS + ", wzywam do zapłaty kwoty ............... zł "
                    "(słownie: ........................................................ złotych) wynikającej z "
                    "faktury (faktur) nr ............................ wraz z odsetkami ustawowymi za opóźnienie, "
                    "w terminie 7 dni od dnia doręczenia niniejszego wezwania.")
        body.append("Wpłaty należy dokonać na rachunek bankowy nr " + DOTS + ".")
        body.append("Brak zapłaty w wyznaczonym terminie spowoduje skierowanie sprawy na drogę postępowania "
                    "sądowego, co narazi dłużnika na dodatkowe koszty.")
    elif t.startswith("wypowiedzenie") or t.startswith("rozwiązanie"):
        body.append("Niniejszym " + ("rozwiązuję" if t.startswith("rozwiązanie") else "wypowiadam")
                    + " umowę zawartą w dniu .......................... z zachowaniem (bez zachowania) okresu "
                      "wypowiedzenia, który upływa w dniu ..........................")
        body.append("Przyczyna: " + DOTS + DOTS)
        if has(title, "pracodawcę", "bez wypowiedzenia", "zmieniające"):
            body.append("Pouczenie: od niniejszego oświadczenia przysługuje odwołanie do sądu pracy w terminie "
                        "21 dni od dnia jego doręczenia.")
    elif t.startswith("reklamacja") or t.startswith("odpowiedź"):
        body.append("Dotyczy: " + DOTS + " (numer zlecenia / faktury / dokumentu dostawy).")
        body.append("Opis sprawy: " + DOTS + DOTS + DOTS)
        body.append("Żądanie (stanowisko): " + DOTS + DOTS)
    elif t.startswith("odwołanie") or t.startswith("pozew") or t.startswith("sprzeciw") or t.startswith("skarga"):
        body.append("Strona: " + DOTS + ", sygnatura (numer) sprawy: ..........................")
        body.append("Zaskarżam w całości (w części) " + DOTS + " i wnoszę o " + DOTS + ".")
        body.append("Uzasadnienie: " + DOTS + DOTS + DOTS)
    elif t.startswith("pełnomocnictwo") or t.startswith("upoważnienie"):
        body.append("Ja, niżej podpisany(a) " + DOTS + ", działając w imieniu " + DOTS
                    + ", udzielam Panu (Pani) " + DOTS + ", legitymującemu się dowodem osobistym seria "
                    "......... nr ..............., " + lower_first(title) + ".")
        body.append("Zakres umocowania: " + DOTS + DOTS)
        body.append("Pełnomocnictwo (upoważnienie) jest ważne do dnia .......................... "
                    "(do odwołania).")
    elif t.startswith("oświadczenie"):
        body.append("Ja, niżej podpisany(a) " + DOTS + ", zamieszkały(a) w " + DOTS
                    + ", legitymujący(a) się dokumentem tożsamości nr ..............., oświadczam, że:")
        body.append(DOTS + DOTS + DOTS)
        body.append("Jestem świadomy(a) odpowiedzialności za złożenie oświadczenia niezgodnego z prawdą.")
    elif t.startswith("zawiadomienie") or t.startswith("informacja"):
        body.append("Uprzejmie zawiadamiam (informuję), że " + DOTS + DOTS + ".")
        body.append("Data zdarzenia (zmiany): .........................., szczegóły: " + DOTS + DOTS)
    elif t.startswith("oferta") or t.startswith("zapytanie"):
        body.append("W odpowiedzi na " + ("Państwa zapytanie" if t.startswith("oferta") else "potrzeby naszej firmy")
                    + " przedstawiamy " + ("ofertę" if t.startswith("oferta") else "zapytanie")
                    + " dotyczące: " + DOTS + ".")
        body.append("Zakres: " + DOTS + DOTS)
        body.append("Cena netto: ............... zł, termin realizacji: .........................., "
                    "warunki płatności: .........................., ważność oferty: 30 dni.")
    elif t.startswith("świadectwo") or t.startswith("zaświadczenie") or t.startswith("opinia") \
            or t.startswith("referencje"):
        body.append("Zaświadcza się, że Pan (Pani) " + DOTS + ", urodzony(a) dnia .......................... "
                    "w " + DOTS + ", był(a) zatrudniony(a) (wykonywał(a) prace) w " + DOTS
                    + " w okresie od .......................... do ..........................")
        body.append("Zajmowane stanowisko (zakres prac): " + DOTS + DOTS)
        body.append("Informacje dodatkowe: " + DOTS + DOTS)
    else:
        body.append("Niniejszym " + DOTS + DOTS + DOTS)
        body.append(DOTS + DOTS + DOTS)
    return body


def rules_body(title):
    if has(title, "bhp", "bezpiecze", "ryzyk", "ochrony", "instruktaż"):
        return [
            ("1. Zakres stosowania", [
                "Instrukcja dotyczy pracowników wykonujących prace: " + DOTS + ".",
                "Do pracy mogą przystąpić wyłącznie osoby z aktualnymi badaniami lekarskimi, "
                "przeszkolone w zakresie BHP i zapoznane z niniejszym dokumentem."]),
            ("2. Czynności przed rozpoczęciem pracy", [
                "1) sprawdzić stan techniczny maszyn, urządzeń i narzędzi;",
                "2) założyć wymagane środki ochrony indywidualnej (kask, obuwie ochronne, kamizelka "
                "ostrzegawcza, rękawice, okulary);",
                "3) sprawdzić zabezpieczenie strefy niebezpiecznej i oznakowanie miejsca pracy."]),
            ("3. Czynności w czasie pracy", [
                "1) wykonywać pracę zgodnie z instrukcją producenta i poleceniami przełożonego;",
                "2) nie usuwać osłon i zabezpieczeń; 3) niezwłocznie zgłaszać usterki i zagrożenia."]),
            ("4. Czynności po zakończeniu pracy", [
                "Wyłączyć i zabezpieczyć urządzenia, uporządkować stanowisko, odłożyć narzędzia na miejsce."]),
            ("5. Postępowanie w sytuacjach awaryjnych", [
                "Przerwać pracę, zabezpieczyć miejsce zdarzenia, udzielić pierwszej pomocy, powiadomić "
                "przełożonego. Telefon alarmowy: 112."]),
        ]
    if has(title, "regulamin", "polityka", "instrukcja obiegu", "instrukcja kasowa"):
        return [
            ("§ 1. Postanowienia ogólne", [
                "Dokument określa zasady obowiązujące w " + DOTS + " (nazwa pracodawcy).",
                "Postanowienia stosuje się do wszystkich pracowników oraz osób wykonujących pracę na "
                "innej podstawie niż stosunek pracy, w zakresie wskazanym w treści."]),
            ("§ 2. Zasady szczegółowe", [
                "1. " + DOTS + DOTS, "2. " + DOTS + DOTS, "3. " + DOTS + DOTS]),
            ("§ 3. Obowiązki i odpowiedzialność", [
                "Za przestrzeganie postanowień odpowiadają kierownicy komórek organizacyjnych "
                "oraz osoby wyznaczone przez pracodawcę."]),
            ("§ 4. Postanowienia końcowe", [
                "Dokument wchodzi w życie po upływie 14 dni od dnia podania go do wiadomości "
                "pracowników w sposób przyjęty u pracodawcy."]),
        ]
    if has(title, "zakres obowiązków"):
        return [
            ("Dane pracownika", ["Imię i nazwisko: " + DOTS, "Stanowisko: " + DOTS,
                                 "Bezpośredni przełożony: " + DOTS]),
            ("Obowiązki", ["1. " + DOTS + DOTS, "2. " + DOTS + DOTS, "3. " + DOTS + DOTS]),
            ("Uprawnienia i odpowiedzialność", [DOTS + DOTS]),
            ("Oświadczenie pracownika", [
                "Przyjmuję do wiadomości i stosowania powyższy zakres obowiązków, uprawnień i "
                "odpowiedzialności."]),
        ]
    return [
        ("1. Cel i zakres", [title + " - " + DOTS + "."]),
        ("2. Postanowienia", ["1) " + DOTS + DOTS, "2) " + DOTS + DOTS, "3) " + DOTS + DOTS]),
        ("3. Odpowiedzialni", [DOTS + DOTS]),
        ("4. Terminy", ["Od .......................... do .........................."]),
    ]


def form_fields(title):
    if has(title, "faktura", "rachunek", "nota", "duplikat"):
        return ["Sprzedawca (nazwa, adres, NIP)", "Nabywca (nazwa, adres, NIP)",
                "Data wystawienia", "Data sprzedaży (wykonania usługi)",
                "Nazwa towaru lub usługi, ilość, cena netto", "Stawka i kwota VAT",
                "Razem do zapłaty", "Słownie", "Sposób i termin płatności", "Nr rachunku bankowego"]
    if has(title, "dowód wpłaty", "dowód wypłaty", "raport"):
        return ["Od kogo / komu", "Tytułem", "Kwota", "Słownie", "Konto Wn / Ma"]
    if has(title, "środka trwałego"):
        return ["Nazwa środka trwałego", "Numer inwentarzowy", "Symbol KŚT", "Wartość początkowa",
                "Stawka amortyzacji", "Miejsce użytkowania", "Osoba odpowiedzialna"]
    if has(title, "karta drogowa", "list przewozowy", "cmr", "zlecenie transportowe", "zlecenie przewozu",
           "zlecenie spedycyjne", "dokument wz", "dowód dostawy", "instrukcja wysyłkowa"):
        return ["Zleceniodawca / nadawca", "Odbiorca", "Miejsce i data załadunku", "Miejsce i data rozładunku",
                "Rodzaj towaru, liczba i sposób opakowania", "Waga brutto (kg)",
                "Pojazd (nr rejestracyjny ciągnika / naczepy)", "Kierowca (imię i nazwisko)",
                "Fracht i warunki płatności", "Uwagi i zastrzeżenia"]
    if has(title, "kwestionariusz"):
        return ["Imię (imiona) i nazwisko", "Data urodzenia", "Dane kontaktowe",
                "Wykształcenie (nazwa szkoły i rok jej ukończenia)", "Kwalifikacje zawodowe",
                "Przebieg dotychczasowego zatrudnienia", "Dodatkowe dane osobowe"]
    if has(title, "zamówienie", "potwierdzenie"):
        return ["Zamawiający", "Dostawca", "Przedmiot zamówienia (ilość, jednostka)", "Cena jednostkowa netto",
                "Termin i miejsce dostawy", "Warunki płatności", "Osoba do kontaktu"]
    if has(title, "gwarancja"):
        return ["Gwarant", "Beneficjent", "Zleceniodawca (wykonawca)", "Przedmiot zobowiązania",
                "Kwota gwarancji", "Termin ważności", "Warunki wypłaty"]
    if has(title, "siwz", "specyfikacja", "załącznik", "opis przedmiotu", "założenia"):
        return ["Zamawiający", "Nazwa i numer postępowania", "Przedmiot zamówienia (wspólny słownik CPV)",
                "Termin wykonania zamówienia", "Warunki udziału w postępowaniu", "Kryteria oceny ofert",
                "Termin i miejsce składania ofert", "Osoby uprawnione do kontaktu"]
    return ["Dotyczy", "Data", "Opis", "Osoba odpowiedzialna", "Uwagi"]


# --- informational texts (.txt and .html) ----------------------------------------------------

def info_body(title):
    t = title.lower()
    if "czas jazdy" in t:
        return [("Najważniejsze limity", [
            "- dzienny czas jazdy: do 9 godzin, dwa razy w tygodniu do 10 godzin;",
            "- tygodniowy czas jazdy: do 56 godzin, w dwóch kolejnych tygodniach łącznie do 90 godzin;",
            "- przerwa: co najmniej 45 minut po 4,5 godziny jazdy (może być podzielona na 15 i 30 minut);",
            "- dzienny odpoczynek: co najmniej 11 godzin (skrócony 9 godzin, najwyżej trzy razy między "
            "odpoczynkami tygodniowymi);",
            "- tygodniowy odpoczynek: co najmniej 45 godzin (skrócony 24 godziny, z rekompensatą)."]),
            ("Dokumentowanie", [
                "Kierowca ma przy sobie kartę kierowcy, wykresówki lub wydruki z bieżącego dnia i 28 dni "
                "poprzednich. Dane z karty kierowcy pobiera się nie rzadziej niż co 28 dni, z tachografu "
                "cyfrowego nie rzadziej niż co 90 dni."])]
    if "cmr" in t and "konwencja" in t:
        return [("Zakres", [
            "Konwencja o umowie międzynarodowego przewozu drogowego towarów (CMR) stosuje się do odpłatnych "
            "przewozów, w których miejsce przyjęcia towaru i miejsce dostawy leżą w dwóch różnych państwach, "
            "z których co najmniej jedno jest stroną konwencji."]),
            ("Najważniejsze zasady", [
                "- list przewozowy CMR wystawia się w trzech oryginałach: dla nadawcy, odbiorcy i przewoźnika;",
                "- przewoźnik odpowiada za utratę, uszkodzenie i opóźnienie od przyjęcia do wydania towaru;",
                "- odszkodowanie za utratę lub uszkodzenie nie przekracza 8,33 SDR za kilogram wagi brutto;",
                "- zastrzeżenia co do ubytków i uszkodzeń niewidocznych zgłasza się w ciągu 7 dni, "
                "a co do opóźnienia w ciągu 21 dni od oddania towaru odbiorcy;",
                "- roszczenia przedawniają się po roku, a w razie złego zamiaru lub rażącego niedbalstwa "
                "po trzech latach."])]
    if "tabela diet" in t:
        return [("Diety i limity noclegów w podróży zagranicznej", [
            "Wysokość diety i limitu na nocleg w wybranych państwach. Przed rozliczeniem należy sprawdzić "
            "stawki obowiązujące w dniu rozpoczęcia podróży."])]
    if "cennik" in t:
        return [("Cennik", [
            "Ceny netto, do których dolicza się podatek VAT według obowiązującej stawki. "
            "Ceny mogą być negocjowane przy stałej współpracy i większych zleceniach."])]
    if "karta drogowa" in t:
        return [("Karta drogowa", [
            "Pojazd: ............................ nr rejestracyjny: .................... "
            "Kierowca: ............................",
            "Stan licznika przy wyjeździe: .................... przy powrocie: ...................."])]
    if "progi" in t:
        return [("Progi stosowania przepisów", [
            "- zamówienia o wartości nieprzekraczającej wyrażonej w złotych równowartości 30 000 euro "
            "udziela się bez stosowania ustawy, według regulaminu zamawiającego;",
            "- progi unijne od 1 stycznia 2014 r.: 134 000 euro dla dostaw i usług zamawianych przez "
            "jednostki administracji rządowej, 207 000 euro dla dostaw i usług zamawianych przez "
            "pozostałych zamawiających, 5 186 000 euro dla robót budowlanych;",
            "- wartość zamówienia ustala się bez podatku VAT, z należytą starannością."])]
    if "wykaz aktów prawnych" in t:
        return [("Akty prawne", [
            "- ustawa z dnia 29 stycznia 2004 r. - Prawo zamówień publicznych;",
            "- ustawa z dnia 23 kwietnia 1964 r. - Kodeks cywilny (umowy w sprawach zamówień);",
            "- rozporządzenie w sprawie rodzajów dokumentów, jakich może żądać zamawiający od wykonawcy, "
            "oraz form, w jakich te dokumenty mogą być składane;",
            "- rozporządzenie w sprawie średniego kursu złotego w stosunku do euro stanowiącego podstawę "
            "przeliczania wartości zamówień publicznych;",
            "- rozporządzenie w sprawie protokołu postępowania o udzielenie zamówienia publicznego."])]
    if "słownik" in t:
        return [("Pojęcia", [
            "- zamawiający: podmiot obowiązany do stosowania ustawy, który udziela zamówienia;",
            "- wykonawca: osoba fizyczna, osoba prawna albo jednostka organizacyjna, która ubiega się "
            "o udzielenie zamówienia, złożyła ofertę lub zawarła umowę w sprawie zamówienia;",
            "- SIWZ: specyfikacja istotnych warunków zamówienia;",
            "- wadium: zabezpieczenie oferty, wnoszone przed upływem terminu składania ofert;",
            "- najkorzystniejsza oferta: oferta, która przedstawia najkorzystniejszy bilans ceny "
            "i innych kryteriów odnoszących się do przedmiotu zamówienia;",
            "- KIO: Krajowa Izba Odwoławcza, rozpatrująca odwołania wykonawców."])]
    if "ogłoszenie o pracy" in t:
        job = title.split(" - ", 1)[-1]
        return [("Firma budowlano-transportowa zatrudni", [
            f"Stanowisko: {job}.",
            "Wymagania: doświadczenie na podobnym stanowisku, aktualne uprawnienia i badania lekarskie, "
            "odpowiedzialność i rzetelność.",
            "Oferujemy: umowę o pracę, terminowe wynagrodzenie, odzież roboczą, szkolenia.",
            "CV prosimy składać w siedzibie firmy lub pocztą elektroniczną na adres: " + DOTS]),
            ("Klauzula", ["Wyrażam zgodę na przetwarzanie moich danych osobowych zawartych w ofercie pracy "
                          "dla potrzeb niezbędnych do realizacji procesu rekrutacji."])]
    if has(title, "lista dokumentów nowego"):
        return [("Dokumenty do akt osobowych", [
            "[ ] kwestionariusz osobowy pracownika",
            "[ ] świadectwa pracy z poprzednich miejsc zatrudnienia",
            "[ ] dokumenty potwierdzające kwalifikacje i uprawnienia zawodowe",
            "[ ] orzeczenie lekarskie o braku przeciwwskazań do pracy na stanowisku",
            "[ ] karta szkolenia wstępnego BHP",
            "[ ] oświadczenie o zapoznaniu się z regulaminem pracy i informacja o warunkach zatrudnienia",
            "[ ] dla kierowców: prawo jazdy, świadectwo kwalifikacji zawodowej, karta kierowcy, "
            "orzeczenie psychologiczne"])]
    if has(title, "zakładanie działalności"):
        return [("Przed rozpoczęciem działalności", [
            "[ ] wybór formy prawnej i formy opodatkowania",
            "[ ] ustalenie kodów PKD prowadzonej działalności",
            "[ ] wniosek CEIDG-1 (wpis do ewidencji, NIP, REGON, zgłoszenie do ZUS i urzędu skarbowego)",
            "[ ] zgłoszenie do ubezpieczeń w ZUS w ciągu 7 dni od rozpoczęcia działalności",
            "[ ] zgłoszenie rejestracyjne VAT-R, jeżeli firma będzie czynnym podatnikiem VAT",
            "[ ] rachunek bankowy firmy",
            "[ ] pieczątka, ubezpieczenie OC działalności, ewentualnie kasa fiskalna"])]
    if "ceidg" in t:
        return [("Wpis do Centralnej Ewidencji i Informacji o Działalności Gospodarczej", [
            "Wniosek CEIDG-1 składa się bezpłatnie: przez internet, osobiście w urzędzie gminy albo "
            "listem poleconym z podpisem poświadczonym notarialnie.",
            "Ten sam wniosek służy jako zgłoszenie do urzędu skarbowego, Głównego Urzędu Statystycznego "
            "(REGON) i Zakładu Ubezpieczeń Społecznych.",
            "Zmiany danych zgłasza się tym samym formularzem w ciągu 7 dni od ich powstania."])]
    if "karnet tir" in t:
        return [("Karnet TIR", [
            "Karnet TIR jest międzynarodowym dokumentem celnym, który pozwala przewozić towary pod "
            "zamknięciem celnym przez granice państw-stron Konwencji TIR bez rewizji ładunku na "
            "przejściach granicznych.",
            "- pojazd lub kontener musi mieć świadectwo dopuszczenia do przewozu pod zamknięciem celnym;",
            "- pojazd oznacza się z przodu i z tyłu tablicami z napisem TIR;",
            "- karnet obejmuje jeden przewóz i jest ważny do dnia podanego na okładce;",
            "- w Polsce karnety wydaje Zrzeszenie Międzynarodowych Przewoźników Drogowych."])]
    if "obowiązki spedytora" in t:
        return [("Przypomnienie", [
            "Umowę spedycji regulują przepisy art. 794-804 Kodeksu cywilnego. Spedytor odpowiada za "
            "wybór przewoźnika z należytą starannością.",
            "- sprawdź zezwolenie lub licencję przewoźnika i ważność jego polisy OC przewoźnika;",
            "- przekaż przewoźnikowi pisemne zlecenie z instrukcją przewozu i danymi ładunku;",
            "- pilnuj terminów załadunku i rozładunku oraz kompletu dokumentów przewozowych;",
            "- szkody i reklamacje zgłaszaj niezwłocznie, na piśmie, z opisem i dokumentacją zdjęciową."])]
    if "spis treści" in t:
        return [("Rozdziały specyfikacji", [
            "1. Nazwa i adres zamawiającego", "2. Tryb udzielenia zamówienia",
            "3. Opis przedmiotu zamówienia", "4. Termin wykonania zamówienia",
            "5. Warunki udziału w postępowaniu i sposób oceny ich spełniania",
            "6. Wykaz oświadczeń i dokumentów", "7. Sposób porozumiewania się zamawiającego z wykonawcami",
            "8. Wymagania dotyczące wadium", "9. Termin związania ofertą",
            "10. Opis sposobu przygotowania ofert", "11. Miejsce oraz termin składania i otwarcia ofert",
            "12. Opis sposobu obliczenia ceny", "13. Kryteria oceny ofert",
            "14. Formalności po wyborze oferty", "15. Zabezpieczenie należytego wykonania umowy",
            "16. Istotne postanowienia umowy", "17. Środki ochrony prawnej"])]
    if "wpis od odwołania" in t:
        return [("Wpis od odwołania", [
            "Odwołanie do Krajowej Izby Odwoławczej podlega wpisowi. Wysokość wpisu zależy od rodzaju "
            "i wartości zamówienia i określa ją rozporządzenie Prezesa Rady Ministrów.",
            "Wpis uiszcza się na rachunek Urzędu Zamówień Publicznych najpóźniej do upływu terminu "
            "do wniesienia odwołania; dowód wpłaty dołącza się do odwołania.",
            "Odwołanie, od którego nie uiszczono wpisu, zostaje zwrócone."])]
    if "biuletynie zamówień" in t:
        return [("Zamieszczanie ogłoszeń", [
            "Ogłoszenia o zamówieniach o wartości mniejszej niż progi unijne zamieszcza się w Biuletynie "
            "Zamówień Publicznych, prowadzonym przez Prezesa Urzędu Zamówień Publicznych na portalu "
            "internetowym Urzędu. Zamieszczenie ogłoszenia jest bezpłatne.",
            "Ogłoszenia o zamówieniach o wartości równej lub przekraczającej progi unijne przekazuje się "
            "Urzędowi Publikacji Unii Europejskiej.",
            "Zamawiający zamieszcza ogłoszenie także w swojej siedzibie i na swojej stronie internetowej."])]
    if has(title, "instrukcja wypełniania"):
        return [("Jak wypełnić", [
            "1. Wpisz dane nadawcy i odbiorcy (nazwa, adres, kraj).",
            "2. Podaj miejsce i datę załadunku oraz miejsce przeznaczenia.",
            "3. Opisz towar: liczbę sztuk, rodzaj opakowania, wagę brutto i objętość.",
            "4. Wpisz dane przewoźnika i numery rejestracyjne pojazdu.",
            "5. Zastrzeżenia i uwagi przewoźnika wpisz przy załadunku, przed podpisaniem dokumentu.",
            "6. Odbiorca potwierdza odbiór podpisem i pieczęcią, z datą i godziną."])]
    return [("Informacja", [
        title + ".",
        "Opis zasad i najważniejszych kroków: " + DOTS + DOTS,
        "Terminy: " + DOTS,
        "Osoba do kontaktu w firmie: " + DOTS])]


def html_table(title):
    t = title.lower()
    if "tabela diet" in t:
        return (["Państwo", "Waluta", "Dieta", "Limit na nocleg"], [
            ("Niemcy", "EUR", "49", "150"), ("Czechy", "EUR", "41", "90"),
            ("Holandia", "EUR", "50", "130"), ("Belgia", "EUR", "48", "160"),
            ("Francja", "EUR", "50", "180"), ("Austria", "EUR", "52", "130"),
            ("Słowacja", "EUR", "43", "120"), ("Litwa", "EUR", "39", "100")])
    if "cennik usług transportowych" in t:
        return (["Usługa", "Jednostka", "Cena netto (zł)"], [
            ("Przewóz samochodem do 3,5 t - trasa krajowa", "km", "1,90"),
            ("Przewóz zestawem 24 t - trasa krajowa", "km", "3,40"),
            ("Przewóz wywrotką 8x4 - kruszywa do 30 km", "kurs", "380,00"),
            ("Przewóz z rozładunkiem HDS", "godz.", "160,00"),
            ("Postój pojazdu z winy zleceniodawcy", "godz.", "80,00")])
    if "cennik robót remontowych" in t:
        return (["Roboty", "Jednostka", "Cena netto (zł)"], [
            ("Tynki cementowo-wapienne kat. III", "m2", "32,00"),
            ("Malowanie ścian farbą emulsyjną dwukrotnie", "m2", "12,00"),
            ("Murowanie ścian z bloczków betonowych", "m2", "58,00"),
            ("Wylewka betonowa gr. 5 cm", "m2", "28,00"),
            ("Wywóz gruzu kontenerem 7 m3", "szt.", "450,00")])
    if "karta drogowa" in t:
        return (["Data", "Godzina wyjazdu", "Trasa (skąd - dokąd)", "Km", "Paliwo pobrane (l)", "Podpis"],
                [("", "", "", "", "", "")] * 8)
    if "czas jazdy" in t:
        return (["Norma", "Zwykła", "Wyjątek"], [
            ("Dzienny czas jazdy", "9 h", "10 h (2 razy w tygodniu)"),
            ("Przerwa po 4,5 h jazdy", "45 min", "15 min + 30 min"),
            ("Dzienny odpoczynek", "11 h", "9 h (3 razy między odpoczynkami tygodniowymi)"),
            ("Tygodniowy odpoczynek", "45 h", "24 h z rekompensatą")])
    return None


# --- spreadsheets (.csv) ---------------------------------------------------------------------

def _empty(header, n=10, numbered=True):
    return [[str(i)] + [""] * (len(header) - 1) if numbered else [""] * len(header)
            for i in range(1, n + 1)]


def csv_table(title):
    t = title.lower()
    if "lista płac" in t or "karta wynagrodzeń" in t:
        h = ["Lp.", "Nazwisko i imię", "Wynagrodzenie zasadnicze", "Premia", "Dodatki",
             "Wynagrodzenie brutto", "Składki ZUS pracownika", "Składka zdrowotna", "Zaliczka na PIT",
             "Do wypłaty"]
        return h, _empty(h, 8)
    if has(title, "czasu pracy", "lista obecności", "harmonogram czasu", "rozkład czasu"):
        h = ["Dzień", "Godzina rozpoczęcia", "Godzina zakończenia", "Liczba godzin", "Nadgodziny",
             "Nieobecność (rodzaj)", "Podpis"]
        return h, [[str(d)] + [""] * 6 for d in range(1, 32)]
    if has(title, "kosztorys", "przedmiar", "obmiar", "elementów scalonych", "formularz cenowy",
           "zestawienie wykonanych robót"):
        h = ["Lp.", "Podstawa", "Opis robót", "Jednostka", "Ilość", "Cena jednostkowa", "Wartość"]
        return h, [
            ["1", "KNR 2-01 0119-03", "Mechaniczne karczowanie i usunięcie humusu", "m2", "", "", ""],
            ["2", "KNR 2-01 0217-02", "Wykopy koparką z transportem urobku samochodami samowyładowczymi", "m3", "", "", ""],
            ["3", "KNR 2-02 0203-01", "Fundamenty betonowe z betonu C20/25", "m3", "", "", ""],
            ["4", "KNR 2-02 0290-01", "Przygotowanie i montaż zbrojenia", "t", "", "", ""],
            ["5", "KNR 2-02 0126-01", "Ściany z bloczków betonowych gr. 24 cm", "m2", "", "", ""],
            ["6", "KNR 2-02 0801-03", "Tynki wewnętrzne cementowo-wapienne kat. III", "m2", "", "", ""],
            ["7", "kalkulacja własna", "Wywóz gruzu i odpadów budowlanych", "m3", "", "", ""],
            ["", "", "Razem netto", "", "", "", ""],
            ["", "", "VAT 23%", "", "", "", ""],
            ["", "", "Razem brutto", "", "", "", ""]]
    if has(title, "zestawienie materiałów", "porównanie ofert", "zestawienie otrzymanych ofert"):
        h = ["Lp.", "Materiał / dostawca", "Jednostka", "Ilość", "Cena netto", "Wartość netto",
             "Termin dostawy", "Uwagi"]
        return h, _empty(h, 8)
    if has(title, "kalkulacja ceny"):
        h = ["Pozycja kosztów", "Jednostka", "Ilość", "Stawka (zł)", "Wartość (zł)"]
        return h, [["Paliwo", "l", "", "", ""], ["Opłaty drogowe", "km", "", "", ""],
                   ["Wynagrodzenie kierowcy", "godz.", "", "", ""], ["Diety i noclegi", "doba", "", "", ""],
                   ["Amortyzacja i serwis pojazdu", "km", "", "", ""], ["Ubezpieczenie", "zlecenie", "", "", ""],
                   ["Narzut i zysk", "%", "", "", ""], ["Cena netto", "", "", "", ""]]
    if has(title, "plan urlopów", "karta urlopowa"):
        h = ["Lp.", "Nazwisko i imię", "Stanowisko", "Wymiar urlopu (dni)", "Urlop zaległy (dni)",
             "Termin od", "Termin do", "Wykorzystano (dni)", "Uwagi"]
        return h, _empty(h, 8)
    if has(title, "przebiegu", "zużycia paliwa", "eksploatacji pojazdu", "karta drogowa", "kart drogowych"):
        h = ["Lp.", "Data", "Nr rejestracyjny", "Kierowca", "Trasa", "Stan licznika początkowy",
             "Stan licznika końcowy", "Km", "Paliwo (l)", "Uwagi"]
        return h, _empty(h, 12)
    if has(title, "przeglądów", "serwisowa"):
        h = ["Lp.", "Nr rejestracyjny", "Marka i typ", "Rodzaj przeglądu", "Data ostatniego",
             "Termin następnego", "Przebieg (km)", "Wykonawca", "Uwagi"]
        return h, _empty(h, 8)
    if has(title, "polis"):
        h = ["Lp.", "Nr rejestracyjny", "Rodzaj ubezpieczenia (OC/AC/NW)", "Ubezpieczyciel", "Nr polisy",
             "Ważna od", "Ważna do", "Składka (zł)", "Raty"]
        return h, _empty(h, 8)
    if has(title, "vat"):
        h = ["Lp.", "Data wystawienia", "Nr dokumentu", "Kontrahent", "NIP", "Netto", "VAT", "Brutto"]
        return h, _empty(h, 10)
    if has(title, "księga przychodów"):
        h = ["Lp.", "Data zdarzenia", "Nr dowodu księgowego", "Kontrahent", "Opis zdarzenia",
             "Przychód ze sprzedaży", "Pozostałe przychody", "Zakup towarów i materiałów",
             "Koszty uboczne zakupu", "Wynagrodzenia", "Pozostałe wydatki", "Uwagi"]
        return h, _empty(h, 10)
    if has(title, "raport kasowy"):
        h = ["Lp.", "Data", "Nr dowodu", "Treść operacji", "Przychód", "Rozchód", "Saldo"]
        return h, _empty(h, 10)
    if has(title, "środków trwałych", "amortyzacji", "wyposażenia", "spisu z natury", "narzędzi",
           "karta maszyny"):
        h = ["Lp.", "Numer inwentarzowy", "Nazwa", "Data przyjęcia", "Wartość początkowa",
             "Stawka amortyzacji (%)", "Miejsce użytkowania", "Uwagi"]
        return h, _empty(h, 10)
    if has(title, "odzieży", "środków ochrony", "norm przydziału"):
        h = ["Lp.", "Stanowisko / pracownik", "Rodzaj odzieży lub obuwia", "Okres używalności",
             "Data wydania", "Podpis pracownika"]
        return h, _empty(h, 10)
    if has(title, "szkoleń", "zagrożeń", "wypadków", "urządzeń", "żurawia"):
        h = ["Lp.", "Data", "Opis", "Osoba odpowiedzialna", "Termin następny", "Uwagi"]
        return h, _empty(h, 10)
    if has(title, "diet"):
        h = ["Lp.", "Kraj", "Data i godzina przekroczenia granicy - wyjazd", "Data i godzina przekroczenia granicy - powrót",
             "Liczba diet", "Stawka diety", "Waluta", "Kwota"]
        return h, _empty(h, 6)
    if has(title, "wykonanych robót budowlanych", "wykonanych dostaw", "poświadczenie"):
        h = ["Lp.", "Przedmiot zamówienia (rodzaj robót)", "Wartość brutto (zł)", "Data wykonania",
             "Miejsce wykonania", "Zamawiający", "Dowód należytego wykonania"]
        return h, _empty(h, 6)
    if has(title, "osób"):
        h = ["Lp.", "Imię i nazwisko", "Funkcja / zakres czynności", "Kwalifikacje i uprawnienia",
             "Doświadczenie (lata)", "Podstawa dysponowania"]
        return h, _empty(h, 6)
    if has(title, "narzędzi i urządzeń"):
        h = ["Lp.", "Nazwa sprzętu", "Liczba", "Podstawa dysponowania"]
        return h, _empty(h, 6)
    if has(title, "podwykonawców"):
        h = ["Lp.", "Podwykonawca", "NIP", "Zakres robót", "Wartość umowy", "Data zgłoszenia", "Uwagi"]
        return h, _empty(h, 6)
    if has(title, "ocen"):
        h = ["Lp.", "Wykonawca", "Cena brutto", "Punkty za cenę", "Termin / gwarancja",
             "Punkty za pozostałe kryteria", "Razem punktów"]
        return h, _empty(h, 6)
    if has(title, "płatności częściowych"):
        h = ["Lp.", "Nr faktury", "Data", "Zakres wykonanych robót", "Kwota netto", "Kwota brutto",
             "Termin zapłaty", "Data zapłaty"]
        return h, _empty(h, 6)
    if has(title, "zezwoleń"):
        h = ["Lp.", "Nr zezwolenia", "Kraj", "Rodzaj", "Data wydania kierowcy", "Kierowca",
             "Nr rejestracyjny", "Data zwrotu"]
        return h, _empty(h, 10)
    if has(title, "pojazdów do zezwolenia"):
        h = ["Lp.", "Nr rejestracyjny", "Marka", "Nr VIN", "Rodzaj pojazdu", "Dop. masa całkowita",
             "Tytuł prawny"]
        return h, _empty(h, 8)
    if has(title, "wykresówek"):
        h = ["Lp.", "Data wydania", "Kierowca", "Liczba wykresówek", "Data zwrotu", "Podpis"]
        return h, _empty(h, 10)
    if has(title, "zleceń", "reklamacji", "rozrachunków", "zamówień", "orzeczeń", "osób upoważnionych",
           "uprawnionych do wpisów", "lista obecności na zgromadzeniu"):
        h = ["Lp.", "Data", "Numer", "Kontrahent / osoba", "Przedmiot", "Kwota (zł)", "Status", "Uwagi"]
        return h, _empty(h, 10)
    if has(title, "faktura"):
        h = ["Lp.", "Nazwa towaru lub usługi", "J.m.", "Ilość", "Cena netto", "Wartość netto",
             "Stawka VAT", "Kwota VAT", "Wartość brutto"]
        return h, _empty(h, 6)
    h = ["Lp.", "Data", "Opis", "Ilość", "Uwagi"]
    return h, _empty(h, 10)
