"""Category trees and document catalogues of the sample installation.

Each outline is indented with tabs: a line is a category, a line starting with "- " is a
document (file name) of the category written last above it.
"""

DOCUMENTS = """
Umowy i porozumienia
\tUmowy o pracę
\t\t- Umowa o pracę na czas nieokreślony.rtf
\t\t- Umowa o pracę na czas określony.rtf
\t\t- Umowa o pracę na okres próbny.rtf
\t\t- Umowa o pracę w celu zastępstwa pracownika.rtf
\t\t- Aneks do umowy o pracę.rtf
\t\t- Porozumienie zmieniające warunki pracy i płacy.rtf
\t\t- Informacja o warunkach zatrudnienia.rtf
\tUmowy zlecenia i o dzieło
\t\t- Umowa zlecenia.rtf
\t\t- Umowa zlecenia z kierowcą.rtf
\t\t- Umowa o dzieło.rtf
\t\t- Rachunek do umowy zlecenia.rtf
\t\t- Rachunek do umowy o dzieło.rtf
\t\t- Protokół odbioru dzieła.rtf
\t\t- Oświadczenie zleceniobiorcy do celów ubezpieczeń.rtf
\tUmowy handlowe
\t\t- Umowa sprzedaży.rtf
\t\t- Umowa dostawy materiałów budowlanych.rtf
\t\t- Umowa komisu.rtf
\t\t- Umowa agencyjna.rtf
\t\t- Umowa o współpracy.rtf
\t\t- Umowa o zachowaniu poufności.rtf
\t\t- Umowa pożyczki między przedsiębiorcami.rtf
\tNajem i dzierżawa
\t\t- Umowa najmu lokalu użytkowego.rtf
\t\t- Umowa najmu placu składowego.rtf
\t\t- Umowa dzierżawy gruntu.rtf
\t\t- Umowa leasingu operacyjnego.rtf
\t\t- Protokół zdawczo-odbiorczy lokalu.rtf
\t\t- Wypowiedzenie umowy najmu.rtf
\tUmowy budowlane
\t\t- Umowa o roboty budowlane.rtf
\t\t- Umowa o roboty budowlane z podwykonawcą.rtf
\t\t- Umowa o generalne wykonawstwo.rtf
\t\t- Umowa na wykonanie robót wykończeniowych.rtf
\t\t- Umowa o pełnienie nadzoru inwestorskiego.rtf
\t\t- Umowa o prace projektowe.rtf
\t\t- Aneks do umowy o roboty budowlane.rtf
\t\t- Gwarancja jakości wykonanych robót.rtf
Kadry
\tRekrutacja i zatrudnienie
\t\t- Kwestionariusz osobowy dla osoby ubiegającej się o zatrudnienie.rtf
\t\t- Kwestionariusz osobowy pracownika.rtf
\t\t- Skierowanie na badania lekarskie.rtf
\t\t- Zakres obowiązków pracownika.rtf
\t\t- Oświadczenie o zapoznaniu się z regulaminem pracy.rtf
\t\t- Ogłoszenie o pracy - kierowca kat. C+E.txt
\t\t- Ogłoszenie o pracy - murarz-tynkarz.txt
\t\t- Lista dokumentów nowego pracownika.txt
\tEwidencja czasu pracy
\t\t- Karta ewidencji czasu pracy.csv
\t\t- Lista obecności.csv
\t\t- Harmonogram czasu pracy.csv
\t\t- Wniosek o pracę w godzinach nadliczbowych.rtf
\t\t- Polecenie pracy w godzinach nadliczbowych.rtf
\t\t- Wniosek o udzielenie dnia wolnego za pracę w sobotę.rtf
\tUrlopy i nieobecności
\t\t- Wniosek o urlop wypoczynkowy.rtf
\t\t- Wniosek o urlop na żądanie.rtf
\t\t- Wniosek o urlop bezpłatny.rtf
\t\t- Wniosek o urlop okolicznościowy.rtf
\t\t- Wniosek o zwolnienie od pracy na opiekę nad dzieckiem.rtf
\t\t- Plan urlopów.csv
\t\t- Karta urlopowa.csv
\t\t- Usprawiedliwienie nieobecności w pracy.rtf
\tRozwiązanie stosunku pracy
\t\t- Wypowiedzenie umowy o pracę przez pracodawcę.rtf
\t\t- Wypowiedzenie umowy o pracę przez pracownika.rtf
\t\t- Porozumienie o rozwiązaniu umowy o pracę.rtf
\t\t- Rozwiązanie umowy o pracę bez wypowiedzenia.rtf
\t\t- Wypowiedzenie zmieniające warunki pracy.rtf
\t\t- Karta obiegowa pracownika.rtf
\t\t- Zawiadomienie związku zawodowego o zamiarze wypowiedzenia.rtf
\tŚwiadectwa i zaświadczenia
\t\t- Świadectwo pracy.rtf
\t\t- Zaświadczenie o zatrudnieniu i wynagrodzeniu.rtf
\t\t- Zaświadczenie płatnika składek.rtf
\t\t- Wniosek o sprostowanie świadectwa pracy.rtf
\t\t- Opinia o pracowniku.rtf
\t\t- Referencje dla pracownika.rtf
\tWynagrodzenia
\t\t- Lista płac.csv
\t\t- Karta wynagrodzeń pracownika.csv
\t\t- Zgoda na przekazywanie wynagrodzenia na rachunek bankowy.rtf
\t\t- Wniosek o zaliczkę na poczet wynagrodzenia.rtf
\t\t- Oświadczenie pracownika dla celów podatkowych.rtf
\t\t- Regulamin premiowania.rtf
BHP
\tSzkolenia BHP
\t\t- Program szkolenia wstępnego BHP.rtf
\t\t- Karta szkolenia wstępnego BHP.rtf
\t\t- Zaświadczenie o ukończeniu szkolenia okresowego BHP.rtf
\t\t- Instruktaż stanowiskowy - kierowca.rtf
\t\t- Instruktaż stanowiskowy - pracownik budowlany.rtf
\t\t- Rejestr szkoleń BHP.csv
\t\t- Test sprawdzający po szkoleniu BHP.rtf
\tInstrukcje stanowiskowe
\t\t- Instrukcja BHP przy pracach na wysokości.rtf
\t\t- Instrukcja BHP przy obsłudze betoniarki.rtf
\t\t- Instrukcja BHP przy pracach spawalniczych.rtf
\t\t- Instrukcja BHP dla kierowcy samochodu ciężarowego.rtf
\t\t- Instrukcja BHP przy obsłudze wózka widłowego.rtf
\t\t- Instrukcja BHP przy robotach ziemnych.rtf
\t\t- Instrukcja BHP przy montażu rusztowań.rtf
\t\t- Instrukcja BHP przy pracy z elektronarzędziami.rtf
\tWypadki przy pracy
\t\t- Protokół ustalenia okoliczności i przyczyn wypadku przy pracy.rtf
\t\t- Zawiadomienie o wypadku przy pracy.rtf
\t\t- Rejestr wypadków przy pracy.csv
\t\t- Zarządzenie o powołaniu zespołu powypadkowego.rtf
\t\t- Wyjaśnienia poszkodowanego.rtf
\t\t- Informacja świadka wypadku.rtf
\tOcena ryzyka zawodowego
\t\t- Karta oceny ryzyka zawodowego - murarz.rtf
\t\t- Karta oceny ryzyka zawodowego - kierowca.rtf
\t\t- Karta oceny ryzyka zawodowego - operator koparki.rtf
\t\t- Informacja o ryzyku zawodowym dla pracownika.rtf
\t\t- Wykaz zagrożeń na stanowiskach pracy.csv
\tOdzież robocza i środki ochrony
\t\t- Karta ewidencji odzieży roboczej.csv
\t\t- Tabela norm przydziału odzieży i obuwia roboczego.csv
\t\t- Wniosek o ekwiwalent za pranie odzieży roboczej.rtf
\t\t- Regulamin przydziału środków ochrony indywidualnej.rtf
\t\t- Protokół przekazania środków ochrony indywidualnej.rtf
Budowa
\tPozwolenia i zgłoszenia
\t\t- Wniosek o pozwolenie na budowę.rtf
\t\t- Zgłoszenie robót budowlanych niewymagających pozwolenia.rtf
\t\t- Zawiadomienie o zamierzonym terminie rozpoczęcia robót.rtf
\t\t- Oświadczenie o prawie do dysponowania nieruchomością.rtf
\t\t- Oświadczenie kierownika budowy o przyjęciu obowiązków.rtf
\t\t- Zawiadomienie o zakończeniu budowy.rtf
\t\t- Wniosek o pozwolenie na użytkowanie.rtf
\tDziennik budowy
\t\t- Wniosek o wydanie dziennika budowy.rtf
\t\t- Wpis do dziennika budowy.rtf
\t\t- Strona tytułowa dziennika budowy.rtf
\t\t- Wykaz osób uprawnionych do wpisów.csv
\t\t- Protokół przekazania dziennika budowy.rtf
\tPlac budowy
\t\t- Plan bezpieczeństwa i ochrony zdrowia.rtf
\t\t- Informacja dotycząca bezpieczeństwa i ochrony zdrowia.rtf
\t\t- Tablica informacyjna budowy.rtf
\t\t- Protokół przekazania placu budowy.rtf
\t\t- Protokół zwrotu placu budowy.rtf
\t\t- Instrukcja bezpiecznego wykonywania robót.rtf
\tOdbiory robót
\t\t- Protokół odbioru częściowego robót.rtf
\t\t- Protokół odbioru końcowego robót.rtf
\t\t- Protokół odbioru robót zanikających i ulegających zakryciu.rtf
\t\t- Zgłoszenie gotowości do odbioru.rtf
\t\t- Protokół usunięcia wad i usterek.rtf
\t\t- Protokół odbioru pogwarancyjnego.rtf
\t\t- Oświadczenie kierownika budowy o zakończeniu robót.rtf
\t\t- Zestawienie wykonanych robót.csv
\tPodwykonawcy
\t\t- Zgłoszenie podwykonawcy inwestorowi.rtf
\t\t- Zgoda inwestora na zawarcie umowy z podwykonawcą.rtf
\t\t- Oświadczenie podwykonawcy o otrzymaniu zapłaty.rtf
\t\t- Protokół odbioru robót podwykonawcy.rtf
\t\t- Wykaz podwykonawców.csv
\t\t- Wezwanie podwykonawcy do usunięcia usterek.rtf
\tRoboty dodatkowe i zamienne
\t\t- Protokół konieczności wykonania robót dodatkowych.rtf
\t\t- Protokół konieczności wykonania robót zamiennych.rtf
\t\t- Protokół z narady koordynacyjnej.rtf
\t\t- Protokół wstrzymania robót.rtf
\t\t- Protokół inwentaryzacji robót.rtf
Kosztorysy i oferty
\tKosztorysy robót
\t\t- Kosztorys ofertowy.csv
\t\t- Kosztorys inwestorski.csv
\t\t- Kosztorys powykonawczy.csv
\t\t- Strona tytułowa kosztorysu.rtf
\t\t- Założenia do kosztorysowania.rtf
\t\t- Tabela elementów scalonych.csv
\tPrzedmiary i obmiary
\t\t- Przedmiar robót.csv
\t\t- Książka obmiarów.csv
\t\t- Obmiar robót.csv
\t\t- Zestawienie materiałów.csv
\tOferty cenowe
\t\t- Oferta cenowa na roboty budowlane.rtf
\t\t- Oferta cenowa na usługi transportowe.rtf
\t\t- Oferta na wynajem sprzętu budowlanego.rtf
\t\t- Cennik usług transportowych.html
\t\t- Cennik robót remontowych.html
\t\t- Kalkulacja ceny usługi przewozowej.csv
\tZapytania ofertowe
\t\t- Zapytanie ofertowe na dostawę materiałów.rtf
\t\t- Zapytanie ofertowe na wykonanie robót.rtf
\t\t- Zapytanie o cenę przewozu.rtf
\t\t- Porównanie ofert dostawców.csv
Transport
\tUmowy przewozowe
\t\t- Umowa przewozu towarów.rtf
\t\t- Umowa o świadczenie usług transportowych.rtf
\t\t- Umowa ramowa na przewozy krajowe.rtf
\t\t- Umowa przewozu materiałów sypkich.rtf
\t\t- Umowa najmu pojazdu z kierowcą.rtf
\t\t- Umowa najmu samochodu ciężarowego bez kierowcy.rtf
\t\t- Ogólne warunki przewozu.rtf
\tZlecenia transportowe
\t\t- Zlecenie transportowe.rtf
\t\t- Zlecenie transportowe w języku angielskim.rtf
\t\t- Potwierdzenie przyjęcia zlecenia transportowego.rtf
\t\t- Rejestr zleceń transportowych.csv
\t\t- Warunki realizacji zleceń transportowych.rtf
\t\t- Zlecenie przewozu materiałów budowlanych.rtf
\tDokumenty przewozowe
\t\t- List przewozowy krajowy.rtf
\t\t- Dokument WZ - wydanie zewnętrzne.rtf
\t\t- Potwierdzenie odbioru towaru.rtf
\t\t- Protokół rozbieżności przy dostawie.rtf
\t\t- Dowód dostawy.rtf
\t\t- Instrukcja wypełniania listu przewozowego.txt
\t\t- Protokół załadunku.rtf
\tTransport międzynarodowy
\t\tCMR i TIR
\t\t\t- List przewozowy CMR.rtf
\t\t\t- Instrukcja wypełniania listu CMR.txt
\t\t\t- Konwencja CMR - najważniejsze zasady.html
\t\t\t- Zastrzeżenia przewoźnika w liście CMR.rtf
\t\t\t- Karnet TIR - informacja.txt
\t\tDelegowanie kierowców
\t\t\t- Polecenie wyjazdu służbowego kierowcy.rtf
\t\t\t- Oświadczenie o delegowaniu kierowcy.rtf
\t\t\t- Zgłoszenie kierowcy - płaca minimalna w Niemczech.rtf
\t\t\t- Rozliczenie diet zagranicznych kierowcy.csv
\t\t\t- Tabela diet zagranicznych.html
\t\tZezwolenia zagraniczne
\t\t\t- Wniosek o wydanie zezwolenia zagranicznego.rtf
\t\t\t- Ewidencja zezwoleń zagranicznych.csv
\t\t\t- Zwrot wykorzystanych zezwoleń.rtf
\t\t\t- Wniosek o wydanie wypisu z licencji wspólnotowej.rtf
\tCzas pracy kierowców
\t\t- Ewidencja czasu pracy kierowcy.csv
\t\t- Zaświadczenie o działalności kierowcy.rtf
\t\t- Rozkład czasu pracy kierowców.csv
\t\t- Protokół pobrania danych z tachografu.rtf
\t\t- Ewidencja wydanych wykresówek.csv
\t\t- Czas jazdy i odpoczynku - zasady.html
\tReklamacje i szkody w przewozie
\t\t- Reklamacja przewozowa.rtf
\t\t- Protokół szkody w przesyłce.rtf
\t\t- Odpowiedź na reklamację przewozową.rtf
\t\t- Zgłoszenie szkody z ubezpieczenia OC przewoźnika.rtf
\t\t- Rejestr reklamacji przewozowych.csv
\tSpedycja
\t\t- Umowa spedycji.rtf
\t\t- Zlecenie spedycyjne.rtf
\t\t- Instrukcja wysyłkowa.rtf
\t\t- Obowiązki spedytora - przypomnienie.txt
\t\t- Nota obciążeniowa za przestój pojazdu.rtf
\tZezwolenia i licencje
\t\t- Wniosek o zezwolenie na wykonywanie zawodu przewoźnika drogowego.rtf
\t\t- Wniosek o licencję wspólnotową.rtf
\t\t- Wykaz pojazdów do zezwolenia.csv
\t\t- Oświadczenie o dysponowaniu bazą eksploatacyjną.rtf
\t\t- Wniosek o zmianę danych w zezwoleniu.rtf
Flota pojazdów
\tEksploatacja pojazdów
\t\t- Karta eksploatacji pojazdu.csv
\t\t- Ewidencja przebiegu pojazdu.csv
\t\t- Protokół przekazania pojazdu kierowcy.rtf
\t\t- Protokół zdania pojazdu przez kierowcę.rtf
\t\t- Regulamin korzystania z samochodów służbowych.rtf
\t\t- Rozliczenie zużycia paliwa.csv
\tKarty drogowe
\t\t- Karta drogowa samochodu ciężarowego.rtf
\t\t- Karta drogowa samochodu osobowego.rtf
\t\t- Karta drogowa do druku.html
\t\t- Ewidencja wydanych kart drogowych.csv
\tPrzeglądy i naprawy
\t\t- Harmonogram przeglądów technicznych.csv
\t\t- Zlecenie naprawy pojazdu.rtf
\t\t- Protokół odbioru pojazdu z naprawy.rtf
\t\t- Książka serwisowa pojazdu.csv
\t\t- Kontrola stanu technicznego przed wyjazdem.rtf
\tUbezpieczenia komunikacyjne
\t\t- Wniosek o zawarcie ubezpieczenia OC i AC.rtf
\t\t- Wypowiedzenie umowy ubezpieczenia OC posiadacza pojazdu.rtf
\t\t- Zestawienie polis floty.csv
\t\t- Zawiadomienie ubezpieczyciela o zbyciu pojazdu.rtf
\tSzkody komunikacyjne
\t\t- Oświadczenie sprawcy kolizji drogowej.rtf
\t\t- Zgłoszenie szkody komunikacyjnej.rtf
\t\t- Odwołanie od decyzji ubezpieczyciela.rtf
\t\t- Protokół kolizji drogowej.rtf
\t\t- Wezwanie do wypłaty odszkodowania.rtf
\tKupno i sprzedaż pojazdów
\t\t- Umowa kupna-sprzedaży samochodu.rtf
\t\t- Umowa kupna-sprzedaży samochodu w języku niemieckim.rtf
\t\t- Umowa darowizny pojazdu.rtf
\t\t- Protokół zdawczo-odbiorczy pojazdu.rtf
\t\t- Umowa użyczenia samochodu.rtf
\tRejestracja pojazdów
\t\t- Wniosek o rejestrację pojazdu.rtf
\t\t- Zawiadomienie o zbyciu pojazdu.rtf
\t\t- Wniosek o wyrejestrowanie pojazdu.rtf
\t\t- Pełnomocnictwo do rejestracji pojazdu.rtf
Maszyny i sprzęt
\tNajem sprzętu
\t\t- Umowa najmu sprzętu budowlanego.rtf
\t\t- Umowa najmu koparki z operatorem.rtf
\t\t- Protokół wydania sprzętu.rtf
\t\t- Protokół zwrotu sprzętu.rtf
\tDozór techniczny
\t\t- Wniosek o badanie urządzenia dźwignicowego.rtf
\t\t- Rejestr urządzeń podlegających dozorowi technicznemu.csv
\t\t- Dziennik konserwacji żurawia.csv
\t\t- Upoważnienie do obsługi urządzenia transportu bliskiego.rtf
\tEwidencja sprzętu
\t\t- Karta maszyny.csv
\t\t- Ewidencja narzędzi.csv
\t\t- Protokół wydania narzędzi pracownikowi.rtf
\t\t- Protokół likwidacji sprzętu.rtf
Księgowość
\tFaktury i rachunki
\t\t- Faktura VAT.rtf
\t\t- Faktura korygująca.rtf
\t\t- Nota korygująca.rtf
\t\t- Rachunek.rtf
\t\t- Faktura VAT - arkusz.csv
\t\t- Duplikat faktury.rtf
\t\t- Zgoda na przesyłanie faktur w formie elektronicznej.rtf
\tKasa i bank
\t\t- Dowód wpłaty KP.rtf
\t\t- Dowód wypłaty KW.rtf
\t\t- Raport kasowy.csv
\t\t- Polecenie przelewu.rtf
\t\t- Instrukcja kasowa.rtf
\t\t- Zawiadomienie o zmianie rachunku bankowego.rtf
\tRozrachunki
\t\t- Potwierdzenie salda.rtf
\t\t- Kompensata wzajemnych należności.rtf
\t\t- Nota odsetkowa.rtf
\t\t- Nota księgowa.rtf
\t\t- Zestawienie rozrachunków z kontrahentami.csv
\tŚrodki trwałe
\t\t- Dowód przyjęcia środka trwałego OT.rtf
\t\t- Dowód likwidacji środka trwałego LT.rtf
\t\t- Ewidencja środków trwałych.csv
\t\t- Plan amortyzacji.csv
\t\t- Protokół inwentaryzacji środków trwałych.rtf
\tDelegacje służbowe
\t\t- Polecenie wyjazdu służbowego.rtf
\t\t- Rozliczenie kosztów podróży służbowej.csv
\t\t- Ewidencja przebiegu pojazdu prywatnego.csv
\t\t- Umowa o używanie samochodu prywatnego do celów służbowych.rtf
\t\t- Oświadczenie o zapewnionym wyżywieniu.rtf
\tZestawienia i ewidencje
\t\t- Ewidencja sprzedaży VAT.csv
\t\t- Ewidencja zakupu VAT.csv
\t\t- Podatkowa księga przychodów i rozchodów.csv
\t\t- Arkusz spisu z natury.csv
\t\t- Ewidencja wyposażenia.csv
Windykacja należności
\tWezwania do zapłaty
\t\t- Przypomnienie o terminie płatności.rtf
\t\t- Wezwanie do zapłaty.rtf
\t\t- Ostateczne przedsądowe wezwanie do zapłaty.rtf
\t\t- Wezwanie do zapłaty kary umownej.rtf
\t\t- Wezwanie do zapłaty za fracht.rtf
\tUgody z dłużnikami
\t\t- Ugoda pozasądowa.rtf
\t\t- Porozumienie o rozłożeniu długu na raty.rtf
\t\t- Uznanie długu.rtf
\t\t- Umowa przelewu wierzytelności.rtf
\tPostępowanie sądowe
\t\t- Pozew o zapłatę w postępowaniu upominawczym.rtf
\t\t- Pozew o zapłatę w postępowaniu nakazowym.rtf
\t\t- Wniosek o wszczęcie egzekucji.rtf
\t\t- Sprzeciw od nakazu zapłaty.rtf
\t\t- Wniosek o nadanie klauzuli wykonalności.rtf
Pisma urzędowe
\tUrząd skarbowy
\t\t- Wniosek o wydanie zaświadczenia o niezaleganiu w podatkach.rtf
\t\t- Wniosek o stwierdzenie nadpłaty.rtf
\t\t- Wniosek o rozłożenie zaległości podatkowej na raty.rtf
\t\t- Czynny żal.rtf
\t\t- Wniosek o wydanie interpretacji indywidualnej.rtf
\tZUS
\t\t- Wniosek o wydanie zaświadczenia o niezaleganiu w opłacaniu składek.rtf
\t\t- Wniosek o rozłożenie należności z tytułu składek na raty.rtf
\t\t- Wniosek o wydanie zaświadczenia A1.rtf
\t\t- Wniosek o zwrot nadpłaconych składek.rtf
\t\t- Informacja o zmianie danych płatnika składek.rtf
\tUrząd miasta i gminy
\t\t- Wniosek o zajęcie pasa drogowego.rtf
\t\t- Wniosek o zezwolenie na przejazd pojazdu nienormatywnego.rtf
\t\t- Wniosek o wydanie wypisu i wyrysu z planu miejscowego.rtf
\t\t- Wniosek o wydanie decyzji o warunkach zabudowy.rtf
\t\t- Wniosek o zezwolenie na usunięcie drzew.rtf
\tPaństwowa Inspekcja Pracy
\t\t- Zawiadomienie o rozpoczęciu działalności.rtf
\t\t- Informacja o realizacji zaleceń pokontrolnych.rtf
\t\t- Wniosek o przedłużenie terminu wykonania nakazu.rtf
\t\t- Odwołanie od nakazu inspektora pracy.rtf
\tNadzór budowlany
\t\t- Wniosek o przeprowadzenie kontroli obowiązkowej.rtf
\t\t- Zawiadomienie o zmianie kierownika budowy.rtf
\t\t- Odpowiedź na wezwanie organu nadzoru budowlanego.rtf
\t\t- Zawiadomienie o katastrofie budowlanej.rtf
\tITD i kontrole drogowe
\t\t- Wyjaśnienia w postępowaniu administracyjnym.rtf
\t\t- Odwołanie od decyzji o nałożeniu kary pieniężnej.rtf
\t\t- Wniosek o umorzenie kary pieniężnej.rtf
\t\t- Zastrzeżenia do protokołu kontroli drogowej.rtf
Pełnomocnictwa i oświadczenia
\tPełnomocnictwa ogólne
\t\t- Pełnomocnictwo ogólne.rtf
\t\t- Pełnomocnictwo do reprezentowania firmy.rtf
\t\t- Odwołanie pełnomocnictwa.rtf
\tPełnomocnictwa szczególne
\t\t- Pełnomocnictwo do odbioru korespondencji.rtf
\t\t- Pełnomocnictwo do odbioru towaru.rtf
\t\t- Pełnomocnictwo procesowe.rtf
\t\t- Pełnomocnictwo do złożenia oferty.rtf
\tOświadczenia pracodawcy
\t\t- Oświadczenie o niekaralności.rtf
\t\t- Oświadczenie o zamiarze powierzenia pracy cudzoziemcowi.rtf
\t\t- Oświadczenie o prowadzeniu działalności gospodarczej.rtf
\tUpoważnienia
\t\t- Upoważnienie do odbioru dokumentów.rtf
\t\t- Upoważnienie do kierowania pojazdem służbowym.rtf
\t\t- Upoważnienie do wystawiania faktur.rtf
Korespondencja handlowa
\tPisma do kontrahentów
\t\t- Pismo przewodnie.rtf
\t\t- Zaproszenie na spotkanie handlowe.rtf
\t\t- Zawiadomienie o zmianie danych firmy.rtf
\t\t- Podziękowanie za współpracę.rtf
\t\t- List intencyjny.rtf
\tReklamacje handlowe
\t\t- Reklamacja towaru.rtf
\t\t- Reklamacja usługi.rtf
\t\t- Odpowiedź na reklamację.rtf
\t\t- Protokół reklamacyjny.rtf
\tZamówienia towarów
\t\t- Zamówienie materiałów budowlanych.rtf
\t\t- Zamówienie kart paliwowych.rtf
\t\t- Potwierdzenie zamówienia.rtf
\t\t- Anulowanie zamówienia.rtf
Firma
\tZakładanie działalności
\t\t- Zakładanie działalności gospodarczej - lista kontrolna.txt
\t\t- Wpis do CEIDG - informacja.txt
\t\t- Umowa spółki cywilnej.rtf
\t\t- Umowa spółki jawnej.rtf
\tRegulaminy wewnętrzne
\t\t- Regulamin pracy.rtf
\t\t- Regulamin wynagradzania.rtf
\t\t- Regulamin zakładowego funduszu świadczeń socjalnych.rtf
\t\t- Regulamin monitoringu wizyjnego.rtf
\t\t- Instrukcja obiegu dokumentów.rtf
\tZgromadzenia i uchwały
\t\t- Uchwała wspólników.rtf
\t\t- Protokół ze zgromadzenia wspólników.rtf
\t\t- Lista obecności na zgromadzeniu wspólników.csv
\t\t- Uchwała zarządu.rtf
\tOchrona danych osobowych
\t\t- Polityka bezpieczeństwa danych osobowych.rtf
\t\t- Upoważnienie do przetwarzania danych osobowych.rtf
\t\t- Ewidencja osób upoważnionych do przetwarzania danych.csv
\t\t- Zgoda na przetwarzanie danych osobowych.rtf
\t\t- Umowa powierzenia przetwarzania danych osobowych.rtf
Przetargi
\tOferty przetargowe
\t\t- Formularz ofertowy.rtf
\t\t- Oświadczenie o spełnianiu warunków udziału w postępowaniu.rtf
\t\t- Oświadczenie o braku podstaw do wykluczenia.rtf
\t\t- Wykaz wykonanych robót budowlanych.csv
\t\t- Wykaz osób skierowanych do realizacji zamówienia.csv
\tWadium i zabezpieczenia
\t\t- Gwarancja wadialna.rtf
\t\t- Wniosek o zwrot wadium.rtf
\t\t- Gwarancja należytego wykonania umowy.rtf
\t\t- Wniosek o zwrot zabezpieczenia.rtf
\tPytania i wyjaśnienia
\t\t- Wniosek o wyjaśnienie treści SIWZ.rtf
\t\t- Wyjaśnienia dotyczące rażąco niskiej ceny.rtf
\t\t- Uzupełnienie dokumentów na wezwanie.rtf
"""

TENDERS = """
Ogłoszenia
\tOgłoszenia o zamówieniu
\t\t- Ogłoszenie o zamówieniu - roboty budowlane.rtf
\t\t- Ogłoszenie o zamówieniu - dostawy.rtf
\t\t- Ogłoszenie o zamówieniu - usługi.rtf
\t\t- Zamieszczanie ogłoszeń w Biuletynie Zamówień Publicznych.txt
\tOgłoszenia o udzieleniu zamówienia
\t\t- Ogłoszenie o udzieleniu zamówienia - roboty budowlane.rtf
\t\t- Ogłoszenie o udzieleniu zamówienia - dostawy.rtf
\t\t- Ogłoszenie o udzieleniu zamówienia - usługi.rtf
\tZmiany ogłoszeń
\t\t- Ogłoszenie o zmianie ogłoszenia.rtf
\t\t- Informacja o zmianie treści SIWZ.rtf
Dokumentacja SIWZ
\tWzory SIWZ
\t\t- SIWZ - roboty budowlane w trybie przetargu nieograniczonego.rtf
\t\t- SIWZ - dostawy w trybie przetargu nieograniczonego.rtf
\t\t- SIWZ - usługi w trybie przetargu nieograniczonego.rtf
\t\t- SIWZ - zapytanie o cenę.rtf
\t\t- SIWZ - spis treści.txt
\tZałączniki do SIWZ
\t\t- Załącznik - formularz cenowy.csv
\t\t- Załącznik - istotne postanowienia umowy.rtf
\t\t- Załącznik - wykaz wymaganych dokumentów.rtf
\t\t- Załącznik - informacja o grupie kapitałowej.rtf
\tOpis przedmiotu zamówienia
\t\t- Opis przedmiotu zamówienia - roboty drogowe.rtf
\t\t- Opis przedmiotu zamówienia - remont budynku.rtf
\t\t- Opis przedmiotu zamówienia - usługa transportowa.rtf
\t\t- Warunki techniczne wykonania i odbioru robót.rtf
\t\t- Przedmiar robót.csv
Oferta wykonawcy
\tFormularze ofertowe
\t\t- Formularz oferty - roboty budowlane.rtf
\t\t- Formularz oferty - dostawy.rtf
\t\t- Formularz oferty - usługi.rtf
\t\t- Formularz cenowy.csv
\t\t- Kosztorys ofertowy.csv
\tOświadczenia wykonawcy
\t\t- Oświadczenie o spełnianiu warunków udziału w postępowaniu.rtf
\t\t- Oświadczenie o braku podstaw do wykluczenia.rtf
\t\t- Oświadczenie o przynależności do grupy kapitałowej.rtf
\t\t- Zobowiązanie podmiotu trzeciego do udostępnienia zasobów.rtf
\t\t- Oświadczenie o części zamówienia powierzonej podwykonawcom.rtf
\tWykazy i referencje
\t\t- Wykaz wykonanych robót budowlanych.csv
\t\t- Wykaz wykonanych dostaw i usług.csv
\t\t- Wykaz osób, które będą uczestniczyć w wykonywaniu zamówienia.csv
\t\t- Wykaz narzędzi i urządzeń technicznych.csv
\t\t- Poświadczenie należytego wykonania zamówienia.rtf
\tWadium i zabezpieczenie
\t\t- Gwarancja bankowa wadium.rtf
\t\t- Gwarancja ubezpieczeniowa wadium.rtf
\t\t- Gwarancja należytego wykonania umowy.rtf
\t\t- Wniosek o zwrot wadium.rtf
\t\t- Wniosek o zwrot zabezpieczenia należytego wykonania umowy.rtf
\tKonsorcjum
\t\t- Umowa konsorcjum.rtf
\t\t- Pełnomocnictwo dla lidera konsorcjum.rtf
\t\t- Oświadczenie członków konsorcjum o solidarnej odpowiedzialności.rtf
Przebieg postępowania
\tProtokoły
\t\t- Protokół postępowania w trybie przetargu nieograniczonego.rtf
\t\t- Protokół z otwarcia ofert.rtf
\t\t- Oświadczenie członka komisji przetargowej.rtf
\t\t- Regulamin pracy komisji przetargowej.rtf
\t\t- Karta oceny ofert.csv
\tZawiadomienia
\t\t- Zawiadomienie o wyborze najkorzystniejszej oferty.rtf
\t\t- Zawiadomienie o unieważnieniu postępowania.rtf
\t\t- Zawiadomienie o wykluczeniu wykonawcy.rtf
\t\t- Zawiadomienie o odrzuceniu oferty.rtf
\t\t- Informacja z otwarcia ofert.rtf
\tWezwania i wyjaśnienia
\t\t- Wezwanie do uzupełnienia dokumentów.rtf
\t\t- Wezwanie do złożenia wyjaśnień treści oferty.rtf
\t\t- Wezwanie do wyjaśnień w sprawie rażąco niskiej ceny.rtf
\t\t- Wniosek wykonawcy o wyjaśnienie treści SIWZ.rtf
\t\t- Odpowiedź na pytania wykonawców.rtf
\t\t- Wyjaśnienia wykonawcy dotyczące ceny oferty.rtf
Środki ochrony prawnej
\tOdwołania
\t\t- Odwołanie do Krajowej Izby Odwoławczej.rtf
\t\t- Przystąpienie do postępowania odwoławczego.rtf
\t\t- Odpowiedź zamawiającego na odwołanie.rtf
\t\t- Cofnięcie odwołania.rtf
\t\t- Wpis od odwołania - informacja.txt
\tSkargi do sądu
\t\t- Skarga na orzeczenie Krajowej Izby Odwoławczej.rtf
\t\t- Wniosek o zwolnienie od kosztów sądowych.rtf
\t\t- Pełnomocnictwo procesowe w sprawie skargi.rtf
\tInformacje o niezgodności
\t\t- Informacja o niezgodnej z przepisami czynności zamawiającego.rtf
\t\t- Odpowiedź zamawiającego na informację wykonawcy.rtf
Umowy w sprawie zamówienia
\tWzory umów
\t\t- Umowa o roboty budowlane - zamówienie publiczne.rtf
\t\t- Umowa dostawy - zamówienie publiczne.rtf
\t\t- Umowa o świadczenie usług transportowych - zamówienie publiczne.rtf
\t\t- Umowa z podwykonawcą robót budowlanych.rtf
\t\t- Ogólne warunki umowy.rtf
\tAneksy
\t\t- Aneks do umowy w sprawie zamówienia publicznego.rtf
\t\t- Protokół konieczności udzielenia zamówienia uzupełniającego.rtf
\t\t- Uzasadnienie zmiany umowy.rtf
\tOdbiory i rozliczenia
\t\t- Protokół odbioru częściowego.rtf
\t\t- Protokół odbioru końcowego.rtf
\t\t- Protokół naliczenia kar umownych.rtf
\t\t- Zestawienie płatności częściowych.csv
\t\t- Wezwanie do zapłaty wynagrodzenia.rtf
Zamówienia do 30 000 euro
\tZapytania ofertowe
\t\t- Zapytanie ofertowe - roboty budowlane.rtf
\t\t- Zapytanie ofertowe - usługa przewozu.rtf
\t\t- Formularz ofertowy do zapytania.rtf
\t\t- Notatka z rozeznania rynku.rtf
\t\t- Zestawienie otrzymanych ofert.csv
\tRegulaminy udzielania zamówień
\t\t- Regulamin udzielania zamówień o wartości do 30 000 euro.rtf
\t\t- Zarządzenie wprowadzające regulamin zamówień.rtf
\t\t- Rejestr zamówień do 30 000 euro.csv
Przepisy i orzecznictwo
\t- Wykaz aktów prawnych - zamówienia publiczne.html
\t- Progi kwotowe zamówień publicznych.txt
\t- Słownik pojęć zamówień publicznych.html
\t- Zestawienie orzeczeń KIO.csv
"""

# (patch, file name, description) of the declaration forms
DECLARATIONS = [
    ("CIT\\", "CIT-8(23).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty) przez podatnika podatku dochodowego od osób prawnych"),
    ("CIT\\", "CIT-8-O(10).pdf", "Informacja o odliczeniach od dochodu i od podatku"),
    ("CIT\\", "CIT-D(4).pdf", "Informacja o darowiznach przekazanych na cele kultu religijnego"),
    ("CIT\\", "CIT-ST(8).pdf", "Informacja o wysokości dochodu zwolnionego z opodatkowania"),
    ("CIT\\", "CIT-6R(6).pdf", "Deklaracja o wysokości pobranego zryczałtowanego podatku dochodowego od osób prawnych"),
    ("CIT\\", "CIT-10Z(8).pdf", "Deklaracja o wysokości pobranego podatku dochodowego od osób prawnych"),
    ("CIT\\", "CIT-8 - objaśnienia.pdf", "Objaśnienia do zeznania CIT-8"),
    ("CIT\\2014\\", "CIT-8(22).pdf", "Zeznanie roczne podatnika podatku dochodowego od osób prawnych za 2013 rok"),
    ("CIT\\2014\\", "CIT-8-O(9).pdf", "Informacja o odliczeniach od dochodu i od podatku za 2013 rok"),
    ("PIT\\", "PIT-4R(6).pdf", "Deklaracja roczna o pobranych zaliczkach na podatek dochodowy"),
    ("PIT\\", "PIT-8AR(6).pdf", "Deklaracja roczna o zryczałtowanym podatku dochodowym"),
    ("PIT\\", "PIT-11(22).pdf", "Informacja o przychodach z innych źródeł oraz o dochodach i pobranych zaliczkach"),
    ("PIT\\", "PIT-11A(9).pdf", "Informacja o dochodach oraz pobranych zaliczkach na podatek dochodowy (organ rentowy)"),
    ("PIT\\", "PIT-8C(6).pdf", "Informacja o przychodach z innych źródeł"),
    ("PIT\\", "PIT-28(19).pdf", "Zeznanie o wysokości uzyskanego przychodu, dokonanych odliczeniach i należnym ryczałcie"),
    ("PIT\\", "PIT-36(22).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty)"),
    ("PIT\\", "PIT-36L(11).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty) - podatek liniowy"),
    ("PIT\\", "PIT-37(21).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty)"),
    ("PIT\\", "PIT-38(10).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty) z kapitałów pieniężnych"),
    ("PIT\\", "PIT-39(4).pdf", "Zeznanie o wysokości osiągniętego dochodu ze zbycia nieruchomości"),
    ("PIT\\", "PIT-40A(18).pdf", "Roczne obliczenie podatku przez organ rentowy"),
    ("PIT\\", "PIT-16(12).pdf", "Wniosek o zastosowanie opodatkowania w formie karty podatkowej"),
    ("PIT\\", "PIT-16A(14).pdf", "Deklaracja o wysokości składki na ubezpieczenie zdrowotne (karta podatkowa)"),
    ("PIT\\", "PIT-19A(13).pdf", "Deklaracja o wysokości składki na ubezpieczenie zdrowotne (osoby duchowne)"),
    ("PIT\\", "PIT-O(20).pdf", "Informacja o odliczeniach od dochodu i od podatku"),
    ("PIT\\", "PIT-D(25).pdf", "Informacja o wydatkach mieszkaniowych"),
    ("PIT\\", "PIT-ZG(5).pdf", "Informacja o wysokości dochodu z zagranicy i zapłaconym podatku"),
    ("PIT\\", "PIT-B(13).pdf", "Informacja o wysokości dochodu (straty) z działalności gospodarczej"),
    ("PIT\\2014\\", "PIT-37(20).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty) za 2014 rok"),
    ("PIT\\2014\\", "PIT-36(21).pdf", "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty) za 2014 rok"),
    ("PIT\\2014\\", "PIT-36L(10).pdf", "Zeznanie - podatek liniowy za 2014 rok"),
    ("PIT\\2014\\", "PIT-28(18).pdf", "Zeznanie o należnym ryczałcie od przychodów ewidencjonowanych za 2014 rok"),
    ("PIT\\2014\\", "PIT-38(9).pdf", "Zeznanie - dochody z kapitałów pieniężnych za 2014 rok"),
    ("UPL\\", "UPL-1(3).pdf", "Pełnomocnictwo do podpisywania deklaracji składanej za pomocą środków komunikacji elektronicznej"),
    ("UPL\\", "OPL-1(3).pdf", "Odwołanie pełnomocnictwa do podpisywania deklaracji składanej za pomocą środków komunikacji elektronicznej"),
    ("UPL\\", "UPL-1 - objaśnienia.pdf", "Objaśnienia do wypełnienia pełnomocnictwa UPL-1"),
    ("UPL\\2014\\", "UPL-1(2).pdf", "Pełnomocnictwo do podpisywania deklaracji (wersja poprzednia)"),
    ("UPL\\2014\\", "OPL-1(2).pdf", "Odwołanie pełnomocnictwa do podpisywania deklaracji (wersja poprzednia)"),
    ("UPO\\", "UPO - urzędowe poświadczenie odbioru.pdf", "Wzór urzędowego poświadczenia odbioru dokumentu elektronicznego"),
    ("UPO\\", "UPO - jak pobrać poświadczenie.pdf", "Jak pobrać urzędowe poświadczenie odbioru po wysłaniu deklaracji"),
    ("UPO\\", "UPO - weryfikacja poświadczenia.pdf", "Sprawdzanie autentyczności urzędowego poświadczenia odbioru"),
    ("UPO\\", "UPO - statusy dokumentów.pdf", "Znaczenie statusów przetwarzania wysłanych deklaracji"),
    ("VAT\\", "VAT-R(12).pdf", "Zgłoszenie rejestracyjne w zakresie podatku od towarów i usług"),
    ("VAT\\", "VAT-Z(5).pdf", "Zawiadomienie o zaprzestaniu wykonywania czynności podlegających opodatkowaniu"),
    ("VAT\\", "VAT-8(6).pdf", "Deklaracja dla podatku od towarów i usług (nabycie wewnątrzwspólnotowe)"),
    ("VAT\\", "VAT-9M(5).pdf", "Deklaracja dla podatku od towarów i usług (import usług)"),
    ("VAT\\", "VAT-10(7).pdf", "Deklaracja dla podatku od towarów i usług (wewnątrzwspólnotowe nabycie środków transportu)"),
    ("VAT\\", "VAT-12(3).pdf", "Deklaracja dla podatku od towarów i usług (zryczałtowany zwrot podatku)"),
    ("VAT\\", "VAT-ZD(1).pdf", "Zawiadomienie o skorygowaniu podstawy opodatkowania oraz kwoty podatku należnego"),
    ("VAT\\2015\\", "VAT-7(15).pdf", "Deklaracja dla podatku od towarów i usług (miesięczna)"),
    ("VAT\\2015\\", "VAT-7K(9).pdf", "Deklaracja dla podatku od towarów i usług (kwartalna, mali podatnicy)"),
    ("VAT\\2015\\", "VAT-7D(6).pdf", "Deklaracja dla podatku od towarów i usług (kwartalna)"),
    ("VAT\\2015\\", "VAT-UE(3).pdf", "Informacja podsumowująca o dokonanych wewnątrzwspólnotowych transakcjach"),
    ("VAT\\2015\\", "VAT-UEK(3).pdf", "Korekta informacji podsumowującej o wewnątrzwspólnotowych transakcjach"),
    ("VAT\\2015\\", "VAT-27(1).pdf", "Informacja podsumowująca w obrocie krajowym"),
    ("VAT\\2014\\", "VAT-7(14).pdf", "Deklaracja dla podatku od towarów i usług (miesięczna, wersja poprzednia)"),
    ("VAT\\2014\\", "VAT-7K(8).pdf", "Deklaracja dla podatku od towarów i usług (kwartalna, wersja poprzednia)"),
    ("VAT\\2014\\", "VAT-UE(2).pdf", "Informacja podsumowująca (wersja poprzednia)"),
    ("VAT\\2014\\", "VAT-UEK(2).pdf", "Korekta informacji podsumowującej (wersja poprzednia)"),
    ("INNE\\", "NIP-2(5).pdf", "Zgłoszenie identyfikacyjne osoby prawnej lub jednostki organizacyjnej"),
    ("INNE\\", "NIP-3(5).pdf", "Zgłoszenie identyfikacyjne osoby fizycznej niebędącej przedsiębiorcą"),
    ("INNE\\", "NIP-7(3).pdf", "Zgłoszenie aktualizacyjne osoby fizycznej"),
    ("INNE\\", "NIP-8(5).pdf", "Zgłoszenie uzupełniające osoby prawnej lub jednostki organizacyjnej"),
    ("INNE\\", "NIP-1(6).pdf", "Zgłoszenie identyfikacyjne osoby fizycznej prowadzącej działalność gospodarczą"),
    ("INNE\\", "PCC-3(4).pdf", "Deklaracja w sprawie podatku od czynności cywilnoprawnych"),
    ("INNE\\", "SD-3(5).pdf", "Zeznanie podatkowe o nabyciu własności rzeczy lub praw majątkowych"),
    ("INNE\\", "SD-Z2(4).pdf", "Zgłoszenie o nabyciu własności rzeczy lub praw majątkowych"),
    ("INNE\\", "IFT-1R(11).pdf", "Informacja o wysokości przychodu (dochodu) uzyskanego przez osoby fizyczne niemające miejsca zamieszkania w Polsce"),
    ("INNE\\", "IFT-2R(6).pdf", "Informacja o wysokości przychodu (dochodu) uzyskanego przez osoby prawne niemające siedziby w Polsce"),
    ("INNE\\", "ORD-ZU(3).pdf", "Uzasadnienie przyczyn złożenia korekty deklaracji"),
    ("INNE\\", "ORD-IN(5).pdf", "Wniosek o wydanie interpretacji indywidualnej"),
    ("INNE\\", "ZAP-3(2).pdf", "Zgłoszenie aktualizujące dane osoby fizycznej"),
    ("INNE\\", "AKC-4(4).pdf", "Deklaracja podatku akcyzowego"),
]
