"""Sample content of the record books and of the vehicle fleet.

The people, firms, numbers and vehicles are made up; identification numbers (PESEL, NIP,
REGON, bank accounts) carry correct check digits so that they look like the real thing.
"""


def pesel(birth, serial, female):
    """PESEL for a birth date 'YYYY-MM-DD' (1900-2099), a 3-digit serial and the sex."""
    year, month, day = (int(p) for p in birth.split("-"))
    if year >= 2000:
        month += 20
    sex = (serial % 5) * 2 + (0 if female else 1)
    digits = f"{year % 100:02d}{month:02d}{day:02d}{serial:03d}{sex}"
    weights = (1, 3, 7, 9, 1, 3, 7, 9, 1, 3)
    check = (10 - sum(int(d) * w for d, w in zip(digits, weights)) % 10) % 10
    return digits + str(check)


def nip(first9):
    """NIP written as xxx-xxx-xx-xx; first9 must give a check digit below 10."""
    weights = (6, 5, 7, 2, 3, 4, 5, 6, 7)
    check = sum(int(d) * w for d, w in zip(first9, weights)) % 11
    if check == 10:
        raise ValueError(f"no NIP starts with {first9}")
    n = first9 + str(check)
    return f"{n[0:3]}-{n[3:6]}-{n[6:8]}-{n[8:10]}"


def regon(first8):
    weights = (8, 9, 2, 3, 4, 5, 6, 7)
    check = sum(int(d) * w for d, w in zip(first8, weights)) % 11 % 10
    return first8 + str(check)


def nrb(bank8, account16):
    """Polish bank account number (26 digits, IBAN check digits), in groups of four."""
    bban = bank8 + account16
    check = 98 - int(bban + "252100") % 97
    n = f"{check:02d}{bban}"
    return n[:2] + " " + " ".join(n[i:i + 4] for i in range(2, 26, 4))


# Employees: (id, NAZWISKOIMIE, DATAZAT, DATAKONCAUMOWY, URLOP, URLOPUZAOST, forma)
EMPLOYEES = [
    (1, "Nowak Andrzej", "2006-04-03", None, "26", "14", "Kierowca samochodu ciężarowego kat. C+E"),
    (2, "Kowalczyk Marek", "2009-09-01", None, "26", "21", "Kierowca samochodu ciężarowego kat. C+E"),
    (3, "Wiśniewska Agnieszka", "2011-02-14", None, "26", "9", "Specjalista ds. kadr i płac"),
    (4, "Zieliński Tomasz", "2012-05-07", "2016-05-06", "20", "12", "Operator koparki"),
    (5, "Wójcik Piotr", "2013-03-18", "2015-12-31", "20", "20", "Murarz-tynkarz"),
    (6, "Lewandowski Krzysztof", "2004-01-02", None, "26", "17", "Kierownik budowy"),
    (7, "Dąbrowska Katarzyna", "2014-06-02", "2016-06-01", "20", "6", "Spedytor"),
    (8, "Szymański Łukasz", "2010-10-11", None, "26", "26", "Mechanik samochodowy"),
    (9, "Jankowski Grzegorz", "2015-03-02", "2015-08-31", "20", "20", "Pomocnik budowlany"),
]

# Late arrivals: (idprac, DATA, OPIS)
LATE_ARRIVALS = [
    (1, "2015-01-12", "Spóźnienie 20 minut - awaria samochodu w drodze do pracy"),
    (4, "2015-02-03", "Spóźnienie 45 minut bez usprawiedliwienia"),
    (4, "2015-03-16", "Spóźnienie 15 minut - korek na drodze krajowej nr 11"),
    (5, "2015-02-23", "Spóźnienie 30 minut - opóźniony autobus"),
    (9, "2015-03-09", "Spóźnienie 1 godzina - wizyta w przychodni, zaświadczenie dostarczone"),
    (7, "2015-04-07", "Spóźnienie 10 minut"),
]

# Sick leaves: (id, DATAROZ, DATAZAK, ILEDNI)
SICK_LEAVES = [
    (2, "2015-01-19", "2015-01-30", "12"),
    (3, "2015-02-09", "2015-02-13", "5"),
    (5, "2014-11-24", "2014-12-12", "19"),
    (8, "2015-03-02", "2015-03-06", "5"),
    (1, "2014-10-06", "2014-10-10", "5"),
]

# Holidays: (idprac, od, do)
HOLIDAYS = [
    (1, "2014-12-22", "2014-12-31"),
    (1, "2015-02-16", "2015-02-20"),
    (2, "2015-03-30", "2015-04-03"),
    (3, "2014-12-29", "2015-01-09"),
    (3, "2015-04-07", "2015-04-10"),
    (4, "2015-01-02", "2015-01-09"),
    (6, "2015-02-02", "2015-02-13"),
    (6, "2015-05-04", "2015-05-08"),
    (7, "2014-12-29", "2015-01-02"),
    (7, "2015-03-23", "2015-03-27"),
]

# Personnel files: the identifier counter is shared with the employees, so the files carry
# identifiers after theirs. Each entry: column values, then the employment history.
_FILES = [
    dict(
        id=10, NAZWISKOIMIE="Nowak Andrzej Józef", NAZWISKOROD="Nowak",
        IMIONARODZ="Józef, Halina", NAZWISKORODMATKI="Grzelak",
        DATAURODZ="1971-08-14", MIEJSCEURODZ="Środa Wielkopolska", OBYWATELSTWO="polskie",
        _pesel=(512, False), _nip="782104351",
        MIEJSCEZAMELD="63-000 Środa Wielkopolska, ul. Kościuszki 14/3",
        TELEFON="605 318 442", FAX=None, EMAIL="a.nowak71@poczta.example.pl",
        SERIADOW="AHK", NRDOW="218437",
        WYKSZTAUCENIE="zasadnicze zawodowe",
        NAZWASZKOLY="Zasadnicza Szkoła Zawodowa w Środzie Wielkopolskiej, 1989",
        ZAWOD="mechanik pojazdów samochodowych", SPECJALNOSC="samochody ciężarowe",
        STOPIEN=None, TYTUL=None,
        WYKSZTUZUP="Kwalifikacja wstępna przyspieszona dla kierowców (2009)",
        KURSY="Prawo jazdy kat. C+E (1994)\r\nŚwiadectwo kwalifikacji zawodowej - szkolenie okresowe (2014)\r\nKurs ADR - przewóz materiałów niebezpiecznych (2012)",
        STUDIAPOD=None,
        STOSUNEKDOWOJSKA="przeniesiony do rezerwy", STOPIENWOJ="kapral",
        NUMSPECWOJ="125", WKU="WKU Poznań", NRKSWOJ="HT 0482731", PRZYDZIALMOB="nie posiada",
        OSOBADOWYP="Ewa Nowak (żona), tel. 607 220 915",
        _history=[
            ("PKS Środa Wielkopolska", "Kierowca autobusu", "1994-07-01", "2001-03-31"),
            ("Transport Drogowy Zbigniew Mikołajczak", "Kierowca kat. C+E", "2001-04-02", "2006-03-31"),
            ("Przedsiębiorstwo Budowlano-Transportowe Średbud Sp. z o.o.", "Kierowca samochodu ciężarowego kat. C+E", "2006-04-03", None),
        ],
    ),
    dict(
        id=11, NAZWISKOIMIE="Wiśniewska Agnieszka Maria", NAZWISKOROD="Kaczmarek",
        IMIONARODZ="Stanisław, Barbara", NAZWISKORODMATKI="Woźniak",
        DATAURODZ="1984-03-02", MIEJSCEURODZ="Poznań", OBYWATELSTWO="polskie",
        _pesel=(207, True), _nip="778302417",
        MIEJSCEZAMELD="62-020 Swarzędz, os. Czwartaków 7/21",
        TELEFON="661 904 218", FAX="61 817 42 10", EMAIL="agnieszka.wisniewska@poczta.example.pl",
        SERIADOW="ARS", NRDOW="604118",
        WYKSZTAUCENIE="wyższe",
        NAZWASZKOLY="Uniwersytet Ekonomiczny w Poznaniu, 2008",
        ZAWOD="ekonomista", SPECJALNOSC="rachunkowość i finanse przedsiębiorstw",
        STOPIEN="magister", TYTUL="magister ekonomii",
        WYKSZTUZUP=None,
        KURSY="Kadry i płace w praktyce (2011)\r\nObsługa programu Płatnik (2012)",
        STUDIAPOD="Prawo pracy i ubezpieczeń społecznych, Uniwersytet im. Adama Mickiewicza w Poznaniu (2013)",
        STOSUNEKDOWOJSKA=None, STOPIENWOJ=None, NUMSPECWOJ=None, WKU=None, NRKSWOJ=None,
        PRZYDZIALMOB=None,
        OSOBADOWYP="Paweł Wiśniewski (mąż), tel. 604 512 377",
        _history=[
            ("Biuro Rachunkowe Bilans Anna Kaczmarek", "Księgowa", "2008-10-01", "2011-01-31"),
            ("Przedsiębiorstwo Budowlano-Transportowe Średbud Sp. z o.o.", "Specjalista ds. kadr i płac", "2011-02-14", None),
        ],
    ),
    dict(
        id=12, NAZWISKOIMIE="Lewandowski Krzysztof Adam", NAZWISKOROD="Lewandowski",
        IMIONARODZ="Adam, Teresa", NAZWISKORODMATKI="Michalak",
        DATAURODZ="1966-11-27", MIEJSCEURODZ="Gniezno", OBYWATELSTWO="polskie",
        _pesel=(634, False), _nip="784119823",
        MIEJSCEZAMELD="62-035 Kórnik, ul. Poznańska 48",
        TELEFON="602 771 530", FAX=None, EMAIL="k.lewandowski@poczta.example.pl",
        SERIADOW="ABD", NRDOW="553109",
        WYKSZTAUCENIE="wyższe techniczne",
        NAZWASZKOLY="Politechnika Poznańska, Wydział Budownictwa, 1991",
        ZAWOD="inżynier budownictwa", SPECJALNOSC="konstrukcje budowlane i inżynierskie",
        STOPIEN="magister inżynier", TYTUL="magister inżynier budownictwa",
        WYKSZTUZUP="Uprawnienia budowlane do kierowania robotami budowlanymi bez ograniczeń w specjalności konstrukcyjno-budowlanej (1995)",
        KURSY="Kosztorysowanie robót budowlanych (2003)\r\nSzkolenie okresowe BHP dla kadry kierowniczej (2014)",
        STUDIAPOD="Zarządzanie projektami budowlanymi, Politechnika Poznańska (2007)",
        STOSUNEKDOWOJSKA="przeniesiony do rezerwy", STOPIENWOJ="podporucznik rezerwy",
        NUMSPECWOJ="4313", WKU="WKU Gniezno", NRKSWOJ="AB 0217734", PRZYDZIALMOB="nie posiada",
        OSOBADOWYP="Marta Lewandowska (żona), tel. 609 415 228",
        _history=[
            ("Kombinat Budowlany Poznań", "Majster budowy", "1991-08-01", "1995-12-31"),
            ("Przedsiębiorstwo Budownictwa Ogólnego Budex Sp. z o.o.", "Kierownik robót", "1996-01-02", "2003-12-31"),
            ("Przedsiębiorstwo Budowlano-Transportowe Średbud Sp. z o.o.", "Kierownik budowy", "2004-01-02", None),
        ],
    ),
    dict(
        id=13, NAZWISKOIMIE="Dąbrowska Katarzyna", NAZWISKOROD="Dąbrowska",
        IMIONARODZ="Ryszard, Elżbieta", NAZWISKORODMATKI="Szulc",
        DATAURODZ="1990-06-19", MIEJSCEURODZ="Września", OBYWATELSTWO="polskie",
        _pesel=(128, True), _nip=None,
        MIEJSCEZAMELD="62-300 Września, ul. Fryderyka Chopina 5/12",
        TELEFON="695 203 881", FAX=None, EMAIL="k.dabrowska90@poczta.example.pl",
        SERIADOW="AVE", NRDOW="331752",
        WYKSZTAUCENIE="wyższe",
        NAZWASZKOLY="Wyższa Szkoła Logistyki w Poznaniu, 2013",
        ZAWOD="logistyk", SPECJALNOSC="logistyka transportu i spedycji",
        STOPIEN="licencjat", TYTUL="licencjat",
        WYKSZTUZUP=None,
        KURSY="Certyfikat kompetencji zawodowych w transporcie drogowym rzeczy (2014)\r\nJęzyk niemiecki w spedycji (2013)",
        STUDIAPOD=None,
        STOSUNEKDOWOJSKA=None, STOPIENWOJ=None, NUMSPECWOJ=None, WKU=None, NRKSWOJ=None,
        PRZYDZIALMOB=None,
        OSOBADOWYP="Elżbieta Dąbrowska (matka), tel. 61 436 27 09",
        _history=[
            ("Spedycja Nadwarciańska Sp. z o.o.", "Młodszy spedytor (staż)", "2013-09-02", "2014-05-31"),
            ("Przedsiębiorstwo Budowlano-Transportowe Średbud Sp. z o.o.", "Spedytor", "2014-06-02", None),
        ],
    ),
    dict(
        id=14, NAZWISKOIMIE="Zieliński Tomasz", NAZWISKOROD="Zieliński",
        IMIONARODZ="Henryk, Krystyna", NAZWISKORODMATKI="Pietrzak",
        DATAURODZ="1979-01-08", MIEJSCEURODZ="Konin", OBYWATELSTWO="polskie",
        _pesel=(451, False), _nip=None,
        MIEJSCEZAMELD="62-510 Konin, ul. Kolejowa 3/8",
        TELEFON="512 660 734", FAX=None, EMAIL=None,
        SERIADOW="AMZ", NRDOW="902615",
        WYKSZTAUCENIE="średnie techniczne",
        NAZWASZKOLY="Technikum Mechaniczne w Koninie, 1999",
        ZAWOD="technik mechanik", SPECJALNOSC="maszyny i urządzenia budowlane",
        STOPIEN=None, TYTUL=None,
        WYKSZTUZUP=None,
        KURSY="Uprawnienia operatora koparek jednonaczyniowych kl. III (2001)\r\nUprawnienia operatora ładowarek jednonaczyniowych kl. III (2004)\r\nPrawo jazdy kat. B, C (1998)",
        STUDIAPOD=None,
        STOSUNEKDOWOJSKA="przeniesiony do rezerwy", STOPIENWOJ="szeregowy",
        NUMSPECWOJ="012", WKU="WKU Konin", NRKSWOJ="KN 0391446", PRZYDZIALMOB="nie posiada",
        OSOBADOWYP="Krystyna Zielińska (matka), tel. 63 242 18 90",
        _history=[
            ("Przedsiębiorstwo Robót Drogowych Drogomex Sp. z o.o.", "Operator koparki", "2001-05-02", "2012-04-30"),
            ("Przedsiębiorstwo Budowlano-Transportowe Średbud Sp. z o.o.", "Operator koparki", "2012-05-07", "2016-05-06"),
        ],
    ),
    dict(
        id=15, NAZWISKOIMIE="Szymański Łukasz Piotr", NAZWISKOROD="Szymański",
        IMIONARODZ="Piotr, Grażyna", NAZWISKORODMATKI="Łuczak",
        DATAURODZ="1986-12-05", MIEJSCEURODZ="Leszno", OBYWATELSTWO="polskie",
        _pesel=(903, False), _nip=None,
        MIEJSCEZAMELD="62-030 Luboń, ul. Żabikowska 61",
        TELEFON="737 114 902", FAX=None, EMAIL="lukasz.szymanski@poczta.example.pl",
        SERIADOW="APW", NRDOW="140287",
        WYKSZTAUCENIE="średnie techniczne",
        NAZWASZKOLY="Zespół Szkół Samochodowych w Lesznie, 2006",
        ZAWOD="technik pojazdów samochodowych", SPECJALNOSC="diagnostyka pojazdów",
        STOPIEN=None, TYTUL=None,
        WYKSZTUZUP="Uprawnienia diagnosty samochodowego (2009)",
        KURSY="Obsługa i naprawa tachografów cyfrowych (2012)\r\nUkłady hamulcowe pojazdów ciężarowych - szkolenie serwisowe (2014)",
        STUDIAPOD=None,
        STOSUNEKDOWOJSKA="przeniesiony do rezerwy", STOPIENWOJ="szeregowy",
        NUMSPECWOJ="1201", WKU="WKU Leszno", NRKSWOJ="LE 0715502", PRZYDZIALMOB="nie posiada",
        OSOBADOWYP="Grażyna Szymańska (matka), tel. 65 520 44 17",
        _history=[
            ("Serwis Ciężarowy Truckmot s.c.", "Mechanik", "2006-08-01", "2010-09-30"),
            ("Przedsiębiorstwo Budowlano-Transportowe Średbud Sp. z o.o.", "Mechanik samochodowy", "2010-10-11", None),
        ],
    ),
]

FILE_COLUMNS = [
    "id", "NAZWISKOIMIE", "NAZWISKOROD", "IMIONARODZ", "NAZWISKORODMATKI", "DATAURODZ",
    "MIEJSCEURODZ", "OBYWATELSTWO", "NIP", "PESEL", "MIEJSCEZAMELD", "TELEFON", "FAX", "EMAIL",
    "SERIADOW", "NRDOW", "WYKSZTAUCENIE", "NAZWASZKOLY", "ZAWOD", "SPECJALNOSC", "STOPIEN",
    "TYTUL", "WYKSZTUZUP", "KURSY", "STUDIAPOD", "STOSUNEKDOWOJSKA", "STOPIENWOJ", "NUMSPECWOJ",
    "WKU", "NRKSWOJ", "PRZYDZIALMOB", "OSOBADOWYP",
]


def personnel_files():
    """Rows of the personnel-files table, in FILE_COLUMNS order."""
    rows = []
    for f in _FILES:
        values = dict(f)
        serial, female = values.pop("_pesel")
        values["PESEL"] = pesel(values["DATAURODZ"], serial, female)
        first9 = values.pop("_nip")
        values["NIP"] = nip(first9) if first9 else None
        values.pop("_history")
        rows.append(tuple(values[c] for c in FILE_COLUMNS))
    return rows


def employment_history():
    """Rows (id, PRACODAWCA, STANOWISKO, OD, DOZAT)."""
    return [(f["id"],) + h for f in _FILES for h in f["_history"]]


CONTRACTOR_COLUMNS = ["NAZWA", "ULICA", "KOD", "MIASTO", "NUP", "REGON", "BANK", "NRRACH",
                      "TELEFON", "FAX", "NOTATKI"]

# (NAZWA, ULICA, KOD, MIASTO, first 9 NIP digits, first 8 REGON digits, BANK, bank sort code,
#  account digits, TELEFON, FAX, NOTATKI)
_CONTRACTORS = [
    ("Betoniarnia Warta-Beton Sp. z o.o.", "ul. Przemysłowa 12", "63-000", "Środa Wielkopolska",
     "786212904", "30125877", "PKO Bank Polski SA", "10204027", "0000160201457321",
     "61 285 40 12", "61 285 40 13",
     "Dostawca betonu towarowego B20-B30. Rabat 4% przy zamówieniach powyżej 50 m3. Zamówienia do 14:00 dnia poprzedniego."),
    ("Hurtownia Stali Stalkrus s.c.", "ul. Gnieźnieńska 87", "62-020", "Swarzędz",
     "777310246", "63401528", "Bank Pekao SA", "12401590", "1111000012837465",
     "61 817 25 30", None,
     "Pręty zbrojeniowe, siatki, kształtowniki. Termin płatności 30 dni."),
    ("Przedsiębiorstwo Robót Drogowych Drogomex Sp. z o.o.", "ul. Wrzesińska 4", "62-200", "Gniezno",
     "784200917", "00129473", "ING Bank Śląski SA", "10501533", "1000002290175536",
     "61 426 71 00", "61 426 71 01",
     "Generalny wykonawca - podwykonawstwo robót ziemnych i przewóz kruszyw. Kontakt: inż. Jerzy Walczak."),
    ("Serwis Ciężarowy Truckmot s.c.", "ul. Poznańska 201", "62-080", "Tarnowo Podgórne",
     "781187335", "63018842", "Santander Bank Polska SA", "10903115", "0000000104877239",
     "61 814 92 55", "61 814 92 56",
     "Autoryzowany serwis pojazdów ciężarowych, przeglądy i naprawy tachografów. Umowa serwisowa do 31.12.2015."),
    ("Stacja Paliw Jarpol Jarosław Pawlak", "ul. Kórnicka 2", "63-000", "Środa Wielkopolska",
     "786104562", "63115074", "Bank Spółdzielczy w Środzie Wielkopolskiej", "90430006", "2001000015330010",
     "61 285 11 70", None,
     "Karty flotowe dla 6 pojazdów, faktura zbiorcza na koniec miesiąca."),
    ("Spedycja Nadwarciańska Sp. z o.o.", "ul. Głogowska 143", "60-244", "Poznań",
     "779241063", "30218864", "mBank SA", "11402004", "0000320219845511",
     "61 866 30 40", "61 866 30 41",
     "Zlecenia przewozów krajowych i do Niemiec. Stawka bazowa 3,20 zł/km, płatność 45 dni od otrzymania dokumentów."),
    ("Skład Budowlany Kruszbud Henryk Kubiak", "ul. Polna 9", "62-035", "Kórnik",
     "777013851", "63003710", "Bank Zachodni WBK SA", "10901362", "0000000117248863",
     "61 817 03 22", "61 817 03 22",
     "Kruszywa, cement, bloczki. Możliwy odbiór własnym transportem w soboty do 13:00."),
    ("Biuro Rachunkowe Bilans Anna Kaczmarek", "os. Przyjaźni 125/1", "61-686", "Poznań",
     "972108344", "30077251", "Bank Millennium SA", "11602202", "0000000287451120",
     "61 823 19 04", None,
     "Prowadzenie ksiąg rachunkowych i spraw kadrowych. Dokumenty do 7. dnia miesiąca."),
    ("Zakład Usług Dźwigowych Żuraw-Pol Zbigniew Ślusarek", "ul. Obornicka 330", "60-689", "Poznań",
     "972006713", "63408826", "Alior Bank SA", "24901044", "0000990126358004",
     "601 430 882", None,
     "Wynajem żurawi samojezdnych 25-60 t z operatorem. Wycena indywidualna."),
]


def contractors():
    rows = []
    for (name, street, code, town, nip9, regon8, bank, sort, account, phone, fax,
         notes) in _CONTRACTORS:
        rows.append((name, street, code, town, nip(nip9), regon(regon8), bank, nrb(sort, account),
                     phone, fax, notes))
    return rows


VEHICLE_COLUMNS = [
    "id", "NRREJ", "NRREJWEW", "MARKA", "TYP", "PRZEZNACZENIE", "NRSIL", "NRNAD", "NRINW",
    "NRDOW", "NRKARTY", "ROKPR", "DATAREJ", "KOLOR", "DOPMASA", "MASAWL", "LADOWNOSC",
    "UDZWIG", "RODZAJOPP", "RODZOPT", "POJEMNOSC", "LICZPAS", "RODZPAL", "SPALANIE", "UWAGI",
    "PRZEBIEG", "PRZEBIEGWF", "LICZNIK", "PALIWO", "COILEKM", "DATAPREJ",
]

VEHICLES = [
    dict(id=1, NRREJ="PSR 52KF", NRREJWEW="T-01", MARKA="Volvo", TYP="FH 460 4x2",
         PRZEZNACZENIE="Ciągnik siodłowy", NRSIL="D13C460-0412873", NRNAD="YV2RT40A4DB681235",
         NRINW="ŚT/2013/004", NRDOW="DR/BAT 0412765", NRKARTY="AAK3185274", ROKPR="2013",
         DATAREJ="2013-04-22", KOLOR="biały", DOPMASA="18000", MASAWL="7420", LADOWNOSC="10580",
         UDZWIG=None, RODZAJOPP="385/55 R22,5", RODZOPT="315/70 R22,5", POJEMNOSC="12777",
         LICZPAS="2", RODZPAL="ON", SPALANIE="29,5",
         UWAGI="Zestaw z naczepą PSR 7N31. Tachograf cyfrowy - legalizacja do 04.2015.",
         PRZEBIEG=412380, PRZEBIEGWF=412380, LICZNIK=412380, PALIWO="ON", COILEKM=90000,
         DATAPREJ="2013-04-22"),
    dict(id=2, NRREJ="PZ 4K215", NRREJWEW="T-02", MARKA="MAN", TYP="TGX 18.440 4x2 BLS",
         PRZEZNACZENIE="Ciągnik siodłowy", NRSIL="D2066LF-50517732", NRNAD="WMA06XZZ9BP018273",
         NRINW="ŚT/2012/002", NRDOW="DR/BAP 1038814", NRKARTY="AAH7102548", ROKPR="2011",
         DATAREJ="2012-02-10", KOLOR="czerwony", DOPMASA="18000", MASAWL="7650",
         LADOWNOSC="10350", UDZWIG=None, RODZAJOPP="315/70 R22,5", RODZOPT="315/70 R22,5",
         POJEMNOSC="10518", LICZPAS="2", RODZPAL="ON", SPALANIE="31",
         UWAGI="Pojazd kupiony jako używany (przebieg przy zakupie 212 tys. km).",
         PRZEBIEG=568120, PRZEBIEGWF=356120, LICZNIK=568120, PALIWO="ON", COILEKM=80000,
         DATAPREJ="2011-03-15"),
    dict(id=3, NRREJ="PSR 7N31", NRREJWEW="N-01", MARKA="Wielton", TYP="NS 3 K",
         PRZEZNACZENIE="Naczepa ciężarowa kurtynowa", NRSIL=None, NRNAD="SUDNS300000072415",
         NRINW="ŚT/2013/005", NRDOW="DR/BAT 0412766", NRKARTY="AAK3185275", ROKPR="2013",
         DATAREJ="2013-04-22", KOLOR="niebieski", DOPMASA="39000", MASAWL="6800",
         LADOWNOSC="32200", UDZWIG=None, RODZAJOPP="385/65 R22,5", RODZOPT="385/65 R22,5",
         POJEMNOSC=None, LICZPAS=None, RODZPAL=None, SPALANIE=None,
         UWAGI="Naczepa z podłogą wzmocnioną pod wózek widłowy, 34 miejsca paletowe.",
         PRZEBIEG=None, PRZEBIEGWF=None, LICZNIK=None, PALIWO=None, COILEKM=None,
         DATAPREJ="2013-04-22"),
    dict(id=4, NRREJ="PO 7MK41", NRREJWEW="T-03", MARKA="Scania", TYP="P 360 8x4",
         PRZEZNACZENIE="Samochód ciężarowy - wywrotka", NRSIL="DC13 05-7732914",
         NRNAD="YS2P8X40005412873", NRINW="ŚT/2011/001", NRDOW="DR/AXK 2204518",
         NRKARTY="AAF4830129", ROKPR="2010", DATAREJ="2011-06-01", KOLOR="pomarańczowy",
         DOPMASA="32000", MASAWL="13200", LADOWNOSC="18800", UDZWIG=None,
         RODZAJOPP="13 R22,5", RODZOPT="13 R22,5", POJEMNOSC="12742", LICZPAS="2",
         RODZPAL="ON", SPALANIE="38",
         UWAGI="Skrzynia wywrotki tylnozsypowa 18 m3. Obsługa budów i przewóz kruszyw.",
         PRZEBIEG=296400, PRZEBIEGWF=231400, LICZNIK=296400, PALIWO="ON", COILEKM=60000,
         DATAPREJ="2010-09-17"),
    dict(id=5, NRREJ="PZ 31870", NRREJWEW="T-04", MARKA="Mercedes-Benz", TYP="Atego 1224 L",
         PRZEZNACZENIE="Samochód ciężarowy skrzyniowy z HDS", NRSIL="OM924LA-0218443",
         NRNAD="WDB9700171L512648", NRINW="ŚT/2010/003", NRDOW="DR/BAB 0731226",
         NRKARTY="AAE2214587", ROKPR="2010", DATAREJ="2010-11-08", KOLOR="biały",
         DOPMASA="11990", MASAWL="7100", LADOWNOSC="4890", UDZWIG="1850",
         RODZAJOPP="265/70 R19,5", RODZOPT="265/70 R19,5", POJEMNOSC="4801", LICZPAS="3",
         RODZPAL="ON", SPALANIE="22",
         UWAGI="Żuraw HDS 8 tm - badanie UDT ważne do 10.2015.",
         PRZEBIEG=187950, PRZEBIEGWF=187950, LICZNIK=187950, PALIWO="ON", COILEKM=40000,
         DATAPREJ="2010-11-08"),
    dict(id=6, NRREJ="PO 5821S", NRREJWEW="D-01", MARKA="Iveco", TYP="Daily 35S13 furgon",
         PRZEZNACZENIE="Samochód ciężarowy do 3,5 t", NRSIL="F1AE3481A-1287340",
         NRNAD="ZCFC35A0005918273", NRINW="ŚT/2012/006", NRDOW="DR/BAR 1552093",
         NRKARTY="AAJ0618823", ROKPR="2012", DATAREJ="2012-08-20", KOLOR="srebrny metalik",
         DOPMASA="3500", MASAWL="2150", LADOWNOSC="1350", UDZWIG=None,
         RODZAJOPP="225/65 R16C", RODZOPT="225/65 R16C", POJEMNOSC="2287", LICZPAS="3",
         RODZPAL="ON", SPALANIE="10,5",
         UWAGI="Przewozy drobnicy i przesyłek ekspresowych.",
         PRZEBIEG=158300, PRZEBIEGWF=158300, LICZNIK=158300, PALIWO="ON", COILEKM=30000,
         DATAPREJ="2012-08-20"),
    dict(id=7, NRREJ="PSR 4H27", NRREJWEW="B-01", MARKA="Renault", TYP="Master 2.3 dCi doka",
         PRZEZNACZENIE="Samochód ciężarowy brygadowy", NRSIL="M9T-B870-C041752",
         NRNAD="VF1MA000549218734", NRINW="ŚT/2013/007", NRDOW="DR/BAT 0553107",
         NRKARTY="AAK4402716", ROKPR="2013", DATAREJ="2013-09-12", KOLOR="biały",
         DOPMASA="3500", MASAWL="2270", LADOWNOSC="1230", UDZWIG=None,
         RODZAJOPP="225/65 R16C", RODZOPT="225/65 R16C", POJEMNOSC="2299", LICZPAS="6",
         RODZPAL="ON", SPALANIE="11",
         UWAGI="Dowóz brygady na budowy, skrzynia ładunkowa 2,6 m.",
         PRZEBIEG=96720, PRZEBIEGWF=96720, LICZNIK=96720, PALIWO="ON", COILEKM=30000,
         DATAPREJ="2013-09-12"),
    dict(id=8, NRREJ="PZ 6RT18", NRREJWEW="O-01", MARKA="Volkswagen", TYP="Passat Variant 2.0 TDI",
         PRZEZNACZENIE="Samochód osobowy", NRSIL="CFF-418273", NRNAD="WVWZZZ3CZEE082713",
         NRINW="ŚT/2014/008", NRDOW="DR/BAV 0094412", NRKARTY="AAL1937702", ROKPR="2014",
         DATAREJ="2014-03-05", KOLOR="grafitowy metalik", DOPMASA="2170", MASAWL="1541",
         LADOWNOSC="629", UDZWIG=None, RODZAJOPP="215/55 R16", RODZOPT="215/55 R16",
         POJEMNOSC="1968", LICZPAS="5", RODZPAL="ON", SPALANIE="5,8",
         UWAGI="Samochód kierownika budowy. Ewidencja przebiegu prowadzona na bieżąco.",
         PRZEBIEG=61540, PRZEBIEGWF=61540, LICZNIK=61540, PALIWO="ON", COILEKM=30000,
         DATAPREJ="2014-03-05"),
]

# Every vehicle's key: fixed for the samples, derived from the registration number.
def vehicle_key(v):
    import hashlib
    return hashlib.md5(v["NRREJ"].encode("utf-8")).hexdigest()


def _key(nrrej):
    return vehicle_key({"NRREJ": nrrej})


# Insurance tables: rows in the column order of each table, the date as days from the day the
# database is built, the vehicle's key last (None: a row of no vehicle, kept from before).
INSURANCE = {
    "oc": (["WAZNADO", "UBEZPIECZYCIEL", "NRPOLISY", "WART"], [
        (-213, "PZU SA", "OC/1008/41127351", 4150.00, _key("PSR 52KF")),
        (152, "PZU SA", "OC/1008/44127351", 4280.00, _key("PSR 52KF")),
        (12, "TUiR Warta SA", "908031745221", 3915.00, _key("PZ 4K215")),
        (75, "PZU SA", "OC/1008/44127388", 1120.00, _key("PSR 7N31")),
        (233, "Ergo Hestia SA", "HK/7720184", 5120.00, _key("PO 7MK41")),
        (41, "Allianz Polska SA", "AZ/OC/0219637", 2460.00, _key("PZ 31870")),
        (300, "Compensa TU SA", "CO/OC/7731902", 1480.00, _key("PO 5821S")),
        (88, "Generali TU SA", "GN-OC-5518204", 1390.00, _key("PSR 4H27")),
        (27, "Allianz Polska SA", "AZ/OC/0344810", 1180.00, _key("PZ 6RT18")),
        (-402, "Link4 TU SA", "L4/OC/0098813", 980.00, None),
    ]),
    "ac": (["WAZNA", "UBEZP", "NR", "WART"], [
        (152, "PZU SA", "AC/1008/44127352", 9850.00, _key("PSR 52KF")),
        (12, "TUiR Warta SA", "908031745222", 7420.00, _key("PZ 4K215")),
        (233, "Ergo Hestia SA", "HK/7720185", 8610.00, _key("PO 7MK41")),
        (300, "Compensa TU SA", "CO/AC/7731903", 2950.00, _key("PO 5821S")),
        (27, "Allianz Polska SA", "AZ/AC/0344811", 3240.00, _key("PZ 6RT18")),
    ]),
    "nw": (["WAZNA", "UBEZP", "NRPOLISY", "WARTOSC"], [
        (152, "PZU SA", "NW/1008/44127353", 120.00, _key("PSR 52KF")),
        (27, "Allianz Polska SA", "AZ/NW/0344812", 95.00, _key("PZ 6RT18")),
    ]),
    "wineta": (["WAZNA", "UBEZP", "NRPOLISY", "WARTOSC"], [
        (47, "Eurowinieta (NL, BE, LU, DK, SE)", "EV-2015-0048172", 5165.00, _key("PSR 52KF")),
        (-3, "Winieta roczna Czechy", "CZ-15-3318240", 230.00, _key("PSR 52KF")),
        (290, "Eurowinieta (NL, BE, LU, DK, SE)", "EV-2015-0051906", 5165.00, _key("PZ 4K215")),
    ]),
}

PERIODIC_COLUMNS = ["KLUCZAUTA", "RODZAJ", "DATAWYK", "WAZNADO", "UWAGI"]

# Periodic obligations: vehicle, kind, days from the build day to the date done and to the
# end of validity, remarks.
_PERIODIC = [
    ("PSR 52KF", "Badanie techniczne", 9, "SKP Śrem, ul. Mickiewicza"),
    ("PSR 52KF", "Legalizacja tachografu", 201, "Tachograf cyfrowy VDO"),
    ("PZ 4K215", "Badanie techniczne", 118, None),
    ("PZ 4K215", "Legalizacja tachografu", -12, "Umówić warsztat"),
    ("PSR 7N31", "Badanie techniczne", 25, None),
    ("PO 7MK41", "Badanie techniczne", 5, None),
    ("PO 7MK41", "Legalizacja tachografu", 64, None),
    ("PZ 31870", "Badanie techniczne", 166, None),
    ("PZ 31870", "Legalizacja tachografu", 98, None),
    ("PZ 31870", "Badanie UDT (HDS, podnośnik)", 19, "Żuraw HDS 8 tm"),
    ("PO 5821S", "Badanie techniczne", 140, None),
    ("PSR 4H27", "Badanie techniczne", 260, None),
    ("PZ 6RT18", "Badanie techniczne", 355, "Pierwsze badanie po 3 latach"),
]


def periodic():
    rows = []
    for nrrej, kind, until, notes in _PERIODIC:
        years = 2 if kind == "Legalizacja tachografu" else 1
        rows.append((_key(nrrej), kind, until - 365 * years, until, notes))
    # an inspection renewed: the earlier one no longer counts
    rows.append((_key("PZ 4K215"), "Badanie techniczne", 118 - 730, 118 - 365, None))
    return rows


# --- fuel log, services and collisions ---------------------------------------------------------

FILL_COLUMNS = ["KLUCZAUTA", "DATA", "LICZNIK", "LITRY", "KWOTA", "PELNY", "UWAGI"]
SERVICE_COLUMNS = ["KLUCZAUTA", "DATA", "LICZNIK", "OPIS", "WARSZTAT", "KOSZT"]
COLLISION_COLUMNS = ["KLUCZAUTA", "DATA", "KIERUJACY", "NRSZKODY", "KOSZTNAPRAWY", "ODSZKAC", "ODSZKOC",
                     "UWAGI"]

# Per motor vehicle: km driven a day, price of a litre, the stations it fills at.
_DRIVING = {
    "PSR 52KF": (520, 5.19, ["Orlen Śrem, ul. Poznańska", "BP Września A2", "Shell Świecko"]),
    "PZ 4K215": (480, 5.21, ["Orlen Kórnik", "Lotos Konin A2"]),
    "PO 7MK41": (160, 5.24, ["Orlen Poznań, ul. Głogowska", "baza - dystrybutor własny"]),
    "PZ 31870": (110, 5.24, ["Orlen Swarzędz"]),
    "PO 5821S": (190, 5.29, ["Circle K Poznań, ul. Hetmańska", "Orlen Luboń"]),
    "PSR 4H27": (120, 5.29, ["Orlen Śrem, ul. Poznańska"]),
    "PZ 6RT18": (90, 5.35, ["Shell Poznań, ul. Bukowska", "Orlen Kórnik"]),
}

# Services: vehicle, km before the current odometer, description, workshop, cost. The last
# service and "Co ile km przegląd" put some vehicles past their service, some near it.
_SERVICES = [
    ("PSR 52KF", 175000, "Przegląd okresowy, wymiana oleju i filtrów", "Volvo Truck Center Poznań", 3180.00),
    ("PSR 52KF", 86500, "Przegląd okresowy, wymiana oleju i filtrów, klocki hamulcowe", "Volvo Truck Center Poznań", 4920.50),
    ("PZ 4K215", 158000, "Przegląd okresowy", "MAN Truck & Bus Poznań", 2870.00),
    ("PZ 4K215", 78400, "Przegląd okresowy, wymiana sprzęgła", "MAN Truck & Bus Poznań", 8450.00),
    ("PO 7MK41", 31200, "Przegląd okresowy, wymiana oleju", "Scania Polska - serwis Komorniki", 2240.00),
    ("PZ 31870", 46100, "Przegląd okresowy", "Warsztat Szymański, Swarzędz", 1360.00),
    ("PZ 31870", 6100, "Przegląd okresowy, serwis HDS", "Warsztat Szymański, Swarzędz", 1890.00),
    ("PO 5821S", 12400, "Przegląd okresowy, wymiana rozrządu", "Iveco Auto-Serwis Luboń", 2650.00),
    ("PSR 4H27", 31500, "Przegląd okresowy", "Renault Trucks Śrem", 990.00),
    ("PZ 6RT18", 18200, "Przegląd okresowy, wymiana oleju", "ASO Volkswagen Poznań", 870.00),
]

_COLLISIONS = [
    ("PO 7MK41", -141, "Zieliński Tomasz", "PZU/2015/118273", 6480.00, None, 6480.00,
     "Cofanie na placu budowy, uszkodzony zderzak i lampa. Sprawca: kierowca innego pojazdu."),
    ("PSR 52KF", -38, "Nowak Andrzej", "HK/S/2015/00417", 2315.50, 2315.50, None,
     "Otarcie naczepy o słupek na parkingu MOP Nowy Tomyśl."),
]


def _vehicle(nrrej):
    return next(v for v in VEHICLES if v["NRREJ"] == nrrej)


def fills():
    """About three months of fills, ending at each vehicle's odometer; mostly full tanks,
    now and then a partial one. Days as offsets from the build day."""
    import random
    rnd = random.Random(2015)
    rows = []
    for nrrej, (per_day, price, stations) in _DRIVING.items():
        v = _vehicle(nrrej)
        burn = float(v["SPALANIE"].replace(",", "."))
        tank = 600 if burn > 20 else 90 if burn > 8 else 60
        odometer = v["PRZEBIEG"]
        day = -1
        entries = []
        while day > -92:
            km = int(tank * 0.8 * 100 / burn * rnd.uniform(0.75, 1.0))
            full = rnd.random() > 0.15
            litres = round(km * burn / 100 * rnd.uniform(0.93, 1.07) * (1 if full else 0.6), 2)
            entries.append((day, odometer, litres, full))
            odometer -= km
            day -= max(1, round(km / per_day))
        for day, odo, litres, full in reversed(entries):
            rows.append((_key(nrrej), day, odo, litres, round(litres * price, 2), 1 if full else 0,
                         rnd.choice(stations)))
    return rows


def services():
    rows = []
    for nrrej, back, description, workshop, cost in _SERVICES:
        v = _vehicle(nrrej)
        odometer = v["PRZEBIEG"] - back
        # about the day the odometer stood there
        per_day = _DRIVING[nrrej][0]
        rows.append((_key(nrrej), -max(1, back // per_day), odometer, description, workshop, cost))
    return rows


def collisions():
    return [(_key(nrrej), day, driver, claim, cost, ac, oc, notes)
            for nrrej, day, driver, claim, cost, ac, oc, notes in _COLLISIONS]


# --- drivers and the firm's papers --------------------------------------------------------------

# Vehicles used in international transport: each carries a certified copy of the licence.
INTERNATIONAL = {"PSR 52KF", "PZ 4K215", "PO 7MK41"}

DRIVER_COLUMNS = ["KLUCZ", "NAZWISKOIMIE", "DATAUR", "TELEFON", "EMAIL", "ADRES", "ZATRUDNIONYOD",
                  "ZATRUDNIONYDO", "UWAGI"]
DRIVER_DOCUMENT_COLUMNS = ["KLUCZKIER", "RODZAJ", "KATEGORIE", "NUMER", "WYDANY", "WAZNADO", "UWAGI"]
CARD_DOWNLOAD_COLUMNS = ["KLUCZKIER", "DATA", "UWAGI"]
FIRM_DOCUMENT_COLUMNS = ["RODZAJ", "NUMER", "POJAZD", "WAZNADO", "UWAGI"]
TACHOGRAPH_COLUMNS = ["KLUCZAUTA", "DATA", "UWAGI"]


def driver_key(name):
    import hashlib
    return hashlib.md5(("kierowca:" + name).encode("utf-8")).hexdigest()


# Drivers: name, age in years and days past the last birthday, phone, e-mail, address, employed
# since (days before the build day), remarks. Krzysztof Wójcik is over 60: his medical and
# psychological certificates are due every 30 months.
DRIVERS = [
    ("Nowak Andrzej", (47, 120), "601 234 517", "a.nowak@transbud-srem.pl", "ul. Polna 12, 63-100 Śrem", 3650, None),
    ("Zieliński Tomasz", (39, 200), "602 118 904", None, "os. Jagiellońskie 4/17, 63-100 Śrem", 2190, None),
    ("Wójcik Krzysztof", (62, 100), "605 771 320", None, "ul. Kórnicka 88, 62-035 Kórnik", 5475,
     "Kierowca po 60. roku życia: badania co 30 miesięcy."),
    ("Kamiński Marek", (33, 15), "608 402 266", "marek.kaminski@poczta.onet.pl", "ul. Lipowa 3, 63-130 Książ Wlkp.", 900, None),
    ("Lewandowski Paweł", (52, 300), "609 550 143", None, "ul. Słoneczna 21, 62-020 Swarzędz", 4015, None),
    ("Dąbrowski Grzegorz", (28, 90), "661 904 275", "g.dabrowski@transbud-srem.pl", "ul. Wiosenna 9/2, 61-608 Poznań", 420,
     "Okres próbny zakończony."),
]

# Documents: driver, kind, categories, number, issued and valid until as days from the build day
# (None: not typed), remarks.
DRIVER_DOCUMENTS = [
    ("Nowak Andrzej", "Prawo jazdy", "B, C, CE", "00412/03/3023", -4015, 1460, None),
    ("Nowak Andrzej", "Badanie lekarskie", None, "LM/1187/2021", -1790, 35, "Medycyna Pracy Śrem"),
    ("Nowak Andrzej", "Badanie psychologiczne", None, "PSY/552/2021", -1790, 35, None),
    ("Nowak Andrzej", "Kwalifikacja zawodowa (kod 95)", None, "KW-95/2022/0311", -1100, 725, None),
    ("Nowak Andrzej", "Karta kierowcy", None, "PL00000141220003", -1400, 425, None),
    ("Nowak Andrzej", "Zaświadczenie ADR", None, "ADR/PL/2022/8815", -1200, 625, "Cysterny"),
    ("Zieliński Tomasz", "Prawo jazdy", "B, C, CE", "01277/08/3023", -2900, 2575, None),
    ("Zieliński Tomasz", "Badanie lekarskie", None, "LM/0419/2023", -700, 1125, None),
    ("Zieliński Tomasz", "Badanie psychologiczne", None, "PSY/0211/2023", -700, 1125, None),
    ("Zieliński Tomasz", "Kwalifikacja zawodowa (kod 95)", None, "KW-95/2021/1022", -1650, 175, None),
    ("Zieliński Tomasz", "Karta kierowcy", None, "PL00000233410002", -1780, 45, "Wniosek o nową kartę złożyć w PWPW"),
    ("Wójcik Krzysztof", "Prawo jazdy", "B, C, CE, D", "00021/93/3023", -3300, 2175, None),
    # typed valid for 5 years; at 60 it counts 30 months from the examination
    ("Wójcik Krzysztof", "Badanie lekarskie", None, "LM/2290/2023", -820, 1005, None),
    ("Wójcik Krzysztof", "Badanie psychologiczne", None, "PSY/1342/2023", -820, 1005, None),
    ("Wójcik Krzysztof", "Kwalifikacja zawodowa (kod 95)", None, "KW-95/2023/0077", -600, 1225, None),
    ("Wójcik Krzysztof", "Karta kierowcy", None, "PL00000088120004", -900, 925, None),
    ("Kamiński Marek", "Prawo jazdy", "B, C", "00733/12/3023", -1500, 3975, None),
    ("Kamiński Marek", "Badanie lekarskie", None, "LM/0035/2021", -1835, -9, "Termin badania przekroczony"),
    ("Kamiński Marek", "Badanie psychologiczne", None, "PSY/0041/2021", -1835, -9, None),
    ("Kamiński Marek", "Kwalifikacja zawodowa (kod 95)", None, "KW-95/2022/0933", -1000, 825, None),
    ("Lewandowski Paweł", "Prawo jazdy", "B, C, CE", "00255/99/3023", -5000, 475, None),
    ("Lewandowski Paweł", "Badanie lekarskie", None, "LM/1770/2022", -1200, 625, None),
    ("Lewandowski Paweł", "Badanie psychologiczne", None, "PSY/0904/2022", -1200, 625, None),
    ("Lewandowski Paweł", "Kwalifikacja zawodowa (kod 95)", None, "KW-95/2021/0405", -1805, 20, "Szkolenie okresowe zapisane"),
    ("Lewandowski Paweł", "Karta kierowcy", None, "PL00000190470001", -1300, 525, None),
    ("Dąbrowski Grzegorz", "Prawo jazdy", "B, C, CE", "02148/19/3023", -1900, 4675, None),
    ("Dąbrowski Grzegorz", "Badanie lekarskie", None, "LM/0688/2024", -430, 1395, None),
    ("Dąbrowski Grzegorz", "Badanie psychologiczne", None, "PSY/0377/2024", -430, 1395, None),
    ("Dąbrowski Grzegorz", "Kwalifikacja zawodowa (kod 95)", None, "KW-95/2024/0120", -440, 1385, None),
    ("Dąbrowski Grzegorz", "Karta kierowcy", None, "PL00000301120001", -450, 1375, None),
]

# The downloads of the driver cards: driver, days from the build day. The latest decides: one
# overdue (over 28 days), one due in a few days.
CARD_DOWNLOADS = [
    ("Nowak Andrzej", -40), ("Nowak Andrzej", -12),
    ("Zieliński Tomasz", -55), ("Zieliński Tomasz", -26),
    ("Wójcik Krzysztof", -20),
    ("Lewandowski Paweł", -60), ("Lewandowski Paweł", -31),
    ("Dąbrowski Grzegorz", -8),
]

# The tachographs' downloads: vehicle, days from the build day (every 90 days at least).
TACHOGRAPH_DOWNLOADS = [
    ("PSR 52KF", -110), ("PSR 52KF", -22),
    ("PZ 4K215", -84),
    ("PO 7MK41", -96),
    ("PZ 31870", -45),
]

# The firm's papers: kind, number, vehicle of a copy, valid until (days from the build day;
# None: indefinite), remarks.
FIRM_DOCUMENTS = [
    ("Licencja wspólnotowa", "0012847", None, 2100, "Wydana przez GITD"),
    ("Wypis z licencji", "000101", "PSR 52KF", 2100, None),
    ("Wypis z licencji", "000102", "PZ 4K215", 2100, None),
    ("Wypis z licencji", "000103", "PO 7MK41", 2100, None),
    ("Wypis z licencji", "000104", "PZ 31870", 2100, None),
    ("Wypis z licencji", "000105", "PO 5821S", 2100, None),
    ("Polisa OCP przewoźnika", "OCP/2015/338217", None, 23, "Suma gwarancyjna 200 000 EUR"),
    ("Certyfikat kompetencji zawodowych", "CPC/PL/0045123", None, None, "Zarządzający transportem: Jan Kowalski"),
]
