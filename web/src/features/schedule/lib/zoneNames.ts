// Names of time zones for the zone picker: the display name in English, Russian, Spanish and
// Portuguese (an empty cell reads as English), then the places a therapist might type to find the
// zone (cities in Latin and Cyrillic spelling, airport codes) and the countries and resorts it covers.
// One zone per line: id|en|ru|es|pt|places|countries, list items separated by commas.

const TABLE = `
Africa/Abidjan|Abidjan|Абиджан|Abiyán||ABJ|Côte d'Ivoire,Ivory Coast,Кот-д'Ивуар,Costa de Marfil,Costa do Marfim
Africa/Accra|Accra|Аккра|Acra|Acra|ACC|Ghana,Гана
Africa/Addis_Ababa|Addis Ababa|Аддис-Абеба|Adís Abeba|Adis Abeba|ADD,Аддис Абеба|Ethiopia,Эфиопия,Etiopía,Etiópia
Africa/Algiers|Algiers|Алжир|Argel|Argel|ALG,Alger|Algeria,Алжир,Argelia,Argélia
Africa/Asmara|Asmara|Асмэра|||ASM,Асмара|Eritrea,Эритрея,Eritreia
Africa/Bamako|Bamako|Бамако|||BKO|Mali,Мали
Africa/Bangui|Bangui|Банги|||BGF|Central African Republic,ЦАР,Центральноафриканская Республика,República Centroafricana
Africa/Banjul|Banjul|Банжул|||BJL|Gambia,Гамбия,Gâmbia
Africa/Bissau|Bissau|Бисау|Bisáu||OXB|Guinea-Bissau,Гвинея-Бисау,Guiné-Bissau
Africa/Blantyre|Blantyre|Блантайр|||BLZ,Lilongwe,Лилонгве|Malawi,Малави
Africa/Brazzaville|Brazzaville|Браззавиль|||BZV|Congo,Конго
Africa/Bujumbura|Bujumbura|Бужумбура|Buyumbura||BJM|Burundi,Бурунди
Africa/Cairo|Cairo|Каир|El Cairo||CAI,Hurghada,Хургада,Sharm el-Sheikh,Шарм-эль-Шейх,HRG,SSH,Alexandria,Александрия|Egypt,Египет,Egipto,Egito
Africa/Casablanca|Casablanca|Касабланка|||CMN,Rabat,Рабат,Marrakesh,Марракеш,RAK,Agadir,Агадир|Morocco,Марокко,Marruecos,Marrocos
Africa/Ceuta|Ceuta|Сеута|||Melilla,Мелилья|Spain,Испания,España,Espanha
Africa/Conakry|Conakry|Конакри|Conakri|Conacri|CKY|Guinea,Гвинея,Guiné
Africa/Dakar|Dakar|Дакар||Dacar|DSS,DKR|Senegal,Сенегал
Africa/Dar_es_Salaam|Dar es Salaam|Дар-эс-Салам|Dar es-Salam||DAR,Zanzibar,Занзибар,ZNZ,Dodoma,Додома|Tanzania,Танзания,Tanzânia
Africa/Djibouti|Djibouti|Джибути|Yibuti|Djibuti|JIB|Djibouti,Джибути,Yibuti
Africa/Douala|Douala|Дуала|Duala||DLA,Yaoundé,Яунде|Cameroon,Камерун,Camerún,Camarões
Africa/El_Aaiun|El Aaiún|Эль-Аюн|||EUN,Laayoune|Western Sahara,Западная Сахара,Sahara Occidental,Saara Ocidental
Africa/Freetown|Freetown|Фритаун|||FNA|Sierra Leone,Сьерра-Леоне,Serra Leoa
Africa/Gaborone|Gaborone|Габороне|||GBE|Botswana,Ботсвана,Botsuana,Botsuana
Africa/Harare|Harare|Хараре|||HRE,Victoria Falls,Виктория|Zimbabwe,Зимбабве,Zimbábue
Africa/Johannesburg|Johannesburg|Йоханнесбург|Johannesburgo|Joanesburgo|JNB,Cape Town,Кейптаун,CPT,Pretoria,Претория,Durban,Дурбан|South Africa,ЮАР,Южная Африка,Sudáfrica,África do Sul
Africa/Juba|Juba|Джуба|Yuba||JUB|South Sudan,Южный Судан,Sudán del Sur,Sudão do Sul
Africa/Kampala|Kampala|Кампала||Campala|EBB,Entebbe|Uganda,Уганда
Africa/Khartoum|Khartoum|Хартум|Jartum|Cartum|KRT|Sudan,Судан,Sudán,Sudão
Africa/Kigali|Kigali|Кигали|||KGL|Rwanda,Руанда,Ruanda
Africa/Kinshasa|Kinshasa|Киншаса|Kinsasa||FIH|DR Congo,ДР Конго,Демократическая Республика Конго,República Democrática del Congo
Africa/Lagos|Lagos|Лагос|||LOS,Abuja,Абуджа,ABV|Nigeria,Нигерия,Nigéria
Africa/Libreville|Libreville|Либревиль|||LBV|Gabon,Габон,Gabón,Gabão
Africa/Lome|Lomé|Ломе|||LFW|Togo,Того
Africa/Luanda|Luanda|Луанда|||LAD|Angola,Ангола
Africa/Lubumbashi|Lubumbashi|Лубумбаши|||FBM|DR Congo,ДР Конго,República Democrática del Congo
Africa/Lusaka|Lusaka|Лусака|||LUN|Zambia,Замбия,Zâmbia
Africa/Malabo|Malabo|Малабо|||SSG|Equatorial Guinea,Экваториальная Гвинея,Guinea Ecuatorial,Guiné Equatorial
Africa/Maputo|Maputo|Мапуту|||MPM|Mozambique,Мозамбик,Moçambique
Africa/Maseru|Maseru|Масеру|||MSU|Lesotho,Лесото,Lesoto
Africa/Mbabane|Mbabane|Мбабане|||MTS|Eswatini,Эсватини,Swaziland,Свазиленд,Suazilandia
Africa/Mogadishu|Mogadishu|Могадишо|Mogadiscio|Mogadíscio|MGQ|Somalia,Сомали,Somália
Africa/Monrovia|Monrovia|Монровия||Monróvia|ROB|Liberia,Либерия,Libéria
Africa/Nairobi|Nairobi|Найроби||Nairóbi|NBO,Mombasa,Момбаса,MBA|Kenya,Кения,Kenia,Quênia
Africa/Ndjamena|N'Djamena|Нджамена|Yamena||NDJ|Chad,Чад,Chade
Africa/Niamey|Niamey|Ниамей|||NIM|Niger,Нигер,Níger
Africa/Nouakchott|Nouakchott|Нуакшот|Nuakchot||NKC|Mauritania,Мавритания,Mauritânia
Africa/Ouagadougou|Ouagadougou|Уагадугу|Uagadugú|Uagadugu|OUA|Burkina Faso,Буркина-Фасо
Africa/Porto-Novo|Porto-Novo|Порто-Ново|Porto Novo||COO,Cotonou,Котону|Benin,Бенин,Benín
Africa/Sao_Tome|São Tomé|Сан-Томе|Santo Tomé||TMS|São Tomé and Príncipe,Сан-Томе и Принсипи,Santo Tomé y Príncipe
Africa/Tripoli|Tripoli|Триполи|Trípoli|Trípoli|TIP,MJI|Libya,Ливия,Libia,Líbia
Africa/Tunis|Tunis|Тунис|Túnez|Túnis|TUN,Djerba,Джерба,Hammamet,Хаммамет,Sousse,Сусс,Monastir,Монастир,MIR,DJE|Tunisia,Тунис,Túnez,Tunísia
Africa/Windhoek|Windhoek|Виндхук|||WDH|Namibia,Намибия,Namíbia
America/Adak|Adak|Адак|||ADK,Aleutian Islands,Алеутские острова|USA,США,United States,Estados Unidos,Alaska,Аляска
America/Anchorage|Anchorage|Анкоридж|||ANC|USA,США,United States,Estados Unidos,Alaska,Аляска
America/Anguilla|Anguilla|Ангилья|Anguila||AXA|Anguilla,Ангилья
America/Antigua|Antigua|Антигуа||Antígua|ANU|Antigua and Barbuda,Антигуа и Барбуда
America/Araguaina|Araguaína|Арагуаина|||AUX,Tocantins|Brazil,Бразилия,Brasil
America/Argentina/Buenos_Aires|Buenos Aires|Буэнос-Айрес|||BUE,EZE,AEP,Буэнос Айрес|Argentina,Аргентина
America/Argentina/Catamarca|Catamarca|Катамарка|||CTC|Argentina,Аргентина
America/Argentina/Cordoba|Córdoba|Кордова|||COR|Argentina,Аргентина
America/Argentina/Jujuy|Jujuy|Жужуй|||JUJ|Argentina,Аргентина
America/Argentina/La_Rioja|La Rioja|Ла-Риоха|||IRJ|Argentina,Аргентина
America/Argentina/Mendoza|Mendoza|Мендоса|||MDZ|Argentina,Аргентина
America/Argentina/Rio_Gallegos|Rio Gallegos|Рио-Гальегос|Río Gallegos||RGL|Argentina,Аргентина,Patagonia,Патагония
America/Argentina/Salta|Salta|Сальта|||SLA|Argentina,Аргентина
America/Argentina/San_Juan|San Juan (Argentina)|Сан-Хуан|||UAQ|Argentina,Аргентина
America/Argentina/San_Luis|San Luis|Сан-Луис|||LUQ|Argentina,Аргентина
America/Argentina/Tucuman|Tucumán|Тукуман||Tucumã|TUC|Argentina,Аргентина
America/Argentina/Ushuaia|Ushuaia|Ушуая|||USH,Tierra del Fuego,Огненная Земля|Argentina,Аргентина
America/Aruba|Aruba|Аруба|||AUA|Aruba,Аруба
America/Asuncion|Asunción|Асунсьон||Assunção|ASU|Paraguay,Парагвай,Paraguai
America/Atikokan|Atikokan|Атикокан|||Coral Harbour|Canada,Канада,Canadá
America/Bahia_Banderas|Bahía de Banderas|Баия-де-Бандерас|||PVR,Puerto Vallarta,Пуэрто-Вальярта|Mexico,Мексика,México
America/Bahia|Bahia|Баия|Bahía||SSA,Salvador,Сальвадор|Brazil,Бразилия,Brasil
America/Barbados|Barbados|Барбадос|||BGI,Bridgetown|Barbados,Барбадос
America/Belem|Belém|Белен|||BEL,Pará|Brazil,Бразилия,Brasil
America/Belize|Belize|Белиз|Belice||BZE|Belize,Белиз,Belice
America/Blanc-Sablon|Blanc-Sablon|Бланк-Саблон|||YBX|Canada,Канада,Canadá
America/Boa_Vista|Boa Vista|Боа-Виста|||BVB,Roraima|Brazil,Бразилия,Brasil
America/Bogota|Bogotá|Богота|||BOG,Medellín,Медельин,MDE,Cartagena,Картахена,CTG,Cali,Кали|Colombia,Колумбия,Colômbia
America/Boise|Boise|Бойсе|||BOI,Idaho,Айдахо|USA,США,United States,Estados Unidos
America/Cambridge_Bay|Cambridge Bay|Кеймбридж-Бей|||YCB,Nunavut|Canada,Канада,Canadá
America/Campo_Grande|Campo Grande|Кампу-Гранди|||CGR,Mato Grosso do Sul|Brazil,Бразилия,Brasil
America/Cancun|Cancún|Канкун|||CUN,Playa del Carmen,Плая-дель-Кармен,Tulum,Тулум,Riviera Maya,Ривьера-Майя|Mexico,Мексика,México
America/Caracas|Caracas|Каракас|||CCS,Margarita,Маргарита|Venezuela,Венесуэла
America/Cayenne|Cayenne|Кайенна|Cayena|Caiena|CAY|French Guiana,Французская Гвиана,Guayana Francesa,Guiana Francesa
America/Cayman|Cayman|Кайман|Caimán||GCM,George Town,Каймановы острова|Cayman Islands,Каймановы острова,Islas Caimán,Ilhas Cayman
America/Chicago|Chicago|Чикаго|||CHI,ORD,MDW,Houston,Хьюстон,IAH,Dallas,Даллас,DFW,Austin,Остин,Minneapolis,Миннеаполис,New Orleans,Новый Орлеан,Central Time|USA,США,United States,Estados Unidos,Texas,Техас
America/Chihuahua|Chihuahua|Чиуауа|||CUU|Mexico,Мексика,México
America/Ciudad_Juarez|Ciudad Juárez|Сьюдад-Хуарес|||CJS|Mexico,Мексика,México
America/Costa_Rica|Costa Rica|Коста-Рика|||SJO,San José,Сан-Хосе,LIR|Costa Rica,Коста-Рика
America/Coyhaique|Coyhaique|Койайке|||BBA,Aysén,Айсен|Chile,Чили
America/Creston|Creston|Крестон|||CFQ|Canada,Канада,Canadá
America/Cuiaba|Cuiabá|Куяба|||CGB,Mato Grosso|Brazil,Бразилия,Brasil
America/Curacao|Curaçao|Кюрасао|Curazao||CUR,Willemstad|Curaçao,Кюрасао
America/Danmarkshavn|Danmarkshavn|Данмарксхавн||||Greenland,Гренландия,Groenlandia,Groenlândia
America/Dawson_Creek|Dawson Creek|Доусон-Крик|||YDQ|Canada,Канада,Canadá
America/Dawson|Dawson|Доусон|||YDA,Yukon,Юкон|Canada,Канада,Canadá
America/Denver|Denver|Денвер|||DEN,Salt Lake City,Солт-Лейк-Сити,SLC,Albuquerque,Альбукерке,Mountain Time,Colorado,Колорадо|USA,США,United States,Estados Unidos
America/Detroit|Detroit|Детройт|||DTW,Michigan,Мичиган|USA,США,United States,Estados Unidos
America/Dominica|Dominica|Доминика|||DOM,Roseau|Dominica,Доминика
America/Edmonton|Edmonton|Эдмонтон|||YEG,Calgary,Калгари,YYC,Alberta,Альберта|Canada,Канада,Canadá
America/Eirunepe|Eirunepé|Эйрунепе|||ERN,Amazonas|Brazil,Бразилия,Brasil
America/El_Salvador|El Salvador|Сальвадор|||SAL,San Salvador,Сан-Сальвадор|El Salvador,Сальвадор
America/Fort_Nelson|Fort Nelson|Форт-Нельсон|||YYE|Canada,Канада,Canadá
America/Fortaleza|Fortaleza|Форталеза|||FOR,Ceará,Natal,Натал,NAT|Brazil,Бразилия,Brasil
America/Glace_Bay|Glace Bay|Глейс-Бей|||YQY|Canada,Канада,Canadá
America/Goose_Bay|Goose Bay|Гус-Бей|||YYR,Labrador,Лабрадор|Canada,Канада,Canadá
America/Grand_Turk|Grand Turk|Гранд-Терк|Gran Turca||GDT,Providenciales,PLS|Turks and Caicos,Теркс и Кайкос,Islas Turcas y Caicos
America/Grenada|Grenada|Гренада|Granada|Granada|GND|Grenada,Гренада
America/Guadeloupe|Guadeloupe|Гваделупа|Guadalupe|Guadalupe|PTP|Guadeloupe,Гваделупа
America/Guatemala|Guatemala|Гватемала|||GUA|Guatemala,Гватемала
America/Guayaquil|Guayaquil|Гуаякиль||Guaiaquil|GYE,Quito,Кито,UIO|Ecuador,Эквадор,Equador
America/Guyana|Guyana|Гайана||Guiana|GEO,Georgetown,Джорджтаун|Guyana,Гайана,Guiana
America/Halifax|Halifax|Галифакс|||YHZ,Nova Scotia,Новая Шотландия,Atlantic Time|Canada,Канада,Canadá
America/Havana|Havana|Гавана|La Habana||HAV,Varadero,Варадеро,VRA|Cuba,Куба
America/Hermosillo|Hermosillo|Эрмосильо|||HMO,Sonora|Mexico,Мексика,México
America/Indiana/Indianapolis|Indianapolis|Индианаполис|Indianápolis|Indianápolis|IND,Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Knox|Knox, Indiana|Нокс|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Marengo|Marengo, Indiana|Маренго|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Petersburg|Petersburg, Indiana|Питерсберг|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Tell_City|Tell City, Indiana|Телл-Сити|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Vevay|Vevay, Indiana|Вевей|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Vincennes|Vincennes, Indiana|Винсеннес|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Indiana/Winamac|Winamac, Indiana|Уинамак|||Indiana,Индиана|USA,США,United States,Estados Unidos
America/Inuvik|Inuvik|Инувик|||YEV|Canada,Канада,Canadá
America/Iqaluit|Iqaluit|Икалуит|||YFB,Nunavut|Canada,Канада,Canadá
America/Jamaica|Jamaica|Ямайка|||KIN,Kingston,Кингстон,Montego Bay,Монтего-Бей,MBJ|Jamaica,Ямайка
America/Juneau|Juneau|Джуно|||JNU,Alaska,Аляска|USA,США,United States,Estados Unidos
America/Kentucky/Louisville|Louisville|Луисвилл|||SDF,Kentucky,Кентукки|USA,США,United States,Estados Unidos
America/Kentucky/Monticello|Monticello, Kentucky|Монтиселло|||Kentucky,Кентукки|USA,США,United States,Estados Unidos
America/Kralendijk|Kralendijk|Кралендейк|||BON,Bonaire,Бонайре|Caribbean Netherlands,Карибские Нидерланды
America/La_Paz|La Paz|Ла-Пас|||LPB,Santa Cruz,Санта-Крус,VVI,Sucre|Bolivia,Боливия,Bolívia
America/Lima|Lima|Лима|||LIM,Cusco,Куско,CUZ,Machu Picchu,Мачу-Пикчу|Peru,Перу,Perú
America/Los_Angeles|Los Angeles|Лос-Анджелес|Los Ángeles||LAX,San Francisco,Сан-Франциско,SFO,Seattle,Сиэтл,SEA,San Diego,Сан-Диего,Las Vegas,Лас-Вегас,LAS,Portland,Портленд,Pacific Time,California,Калифорния,Лос Анджелес,LA|USA,США,United States,Estados Unidos
America/Lower_Princes|Lower Prince's Quarter|Лоуэр-Принсес-Куортер|||SXM,Sint Maarten,Синт-Мартен|Sint Maarten,Синт-Мартен
America/Maceio|Maceió|Масейо|||MCZ,Alagoas|Brazil,Бразилия,Brasil
America/Managua|Managua|Манагуа||Manágua|MGA|Nicaragua,Никарагуа,Nicarágua
America/Manaus|Manaus|Манаус|Manaos||MAO,Amazonas,Амазонас|Brazil,Бразилия,Brasil
America/Marigot|Marigot|Мариго|||SFG,Saint Martin,Сен-Мартен|Saint Martin,Сен-Мартен,San Martín,São Martinho
America/Martinique|Martinique|Мартиника|Martinica|Martinica|FDF,Fort-de-France|Martinique,Мартиника,Martinica
America/Matamoros|Matamoros|Матаморос|||MAM|Mexico,Мексика,México
America/Mazatlan|Mazatlán|Масатлан|||MZT,Los Cabos,Лос-Кабос,SJD,La Paz BCS|Mexico,Мексика,México
America/Menominee|Menominee|Меномини|||Michigan,Мичиган|USA,США,United States,Estados Unidos
America/Merida|Mérida|Мерида|||MID,Yucatán,Юкатан|Mexico,Мексика,México
America/Metlakatla|Metlakatla|Метлакатла|||Alaska,Аляска|USA,США,United States,Estados Unidos
America/Mexico_City|Mexico City|Мехико|Ciudad de México|Cidade do México|MEX,CDMX,Guadalajara,Гвадалахара,GDL,Мехико|Mexico,Мексика,México
America/Miquelon|Miquelon|Микелон|Miquelón||MQC,Saint-Pierre,Сен-Пьер|Saint Pierre and Miquelon,Сен-Пьер и Микелон
America/Moncton|Moncton|Монктон|||YQM,New Brunswick,Нью-Брансуик|Canada,Канада,Canadá
America/Monterrey|Monterrey|Монтеррей|||MTY|Mexico,Мексика,México
America/Montevideo|Montevideo|Монтевидео||Montevidéu|MVD,Punta del Este,Пунта-дель-Эсте|Uruguay,Уругвай,Uruguai
America/Montserrat|Montserrat|Монтсеррат|||MNI|Montserrat,Монтсеррат
America/Nassau|Nassau|Нассау|||NAS|Bahamas,Багамы,Багамские острова
America/New_York|New York|Нью-Йорк|Nueva York|Nova York|NYC,JFK,LGA,EWR,Washington,Вашингтон,DC,Boston,Бостон,BOS,Miami,Майами,MIA,Atlanta,Атланта,ATL,Philadelphia,Филадельфия,Orlando,Орландо,Eastern Time,Нью Йорк,NY|USA,США,United States,Estados Unidos,Florida,Флорида
America/Nome|Nome|Ном|||OME,Alaska,Аляска|USA,США,United States,Estados Unidos
America/Noronha|Noronha|Норонья||Fernando de Noronha|FEN,Fernando de Noronha,Фернанду-ди-Норонья|Brazil,Бразилия,Brasil
America/North_Dakota/Beulah|Beulah, North Dakota|Бьюла|Beulah, Dakota del Norte|Beulah, Dakota do Norte|North Dakota,Северная Дакота|USA,США,United States,Estados Unidos
America/North_Dakota/Center|Center, North Dakota|Сентер|Center, Dakota del Norte|Center, Dakota do Norte|North Dakota,Северная Дакота|USA,США,United States,Estados Unidos
America/North_Dakota/New_Salem|New Salem, North Dakota|Нью-Сейлем|New Salem, Dakota del Norte|New Salem, Dakota do Norte|North Dakota,Северная Дакота|USA,США,United States,Estados Unidos
America/Nuuk|Nuuk|Нуук|||GOH,Godthåb,Готхоб|Greenland,Гренландия,Groenlandia,Groenlândia
America/Ojinaga|Ojinaga|Охинага||||Mexico,Мексика,México
America/Panama|Panama|Панама|Panamá|Panamá|PTY,Panama City|Panama,Панама,Panamá
America/Paramaribo|Paramaribo|Парамарибо|||PBM|Suriname,Суринам,Surinam
America/Phoenix|Phoenix|Финикс|||PHX,Arizona,Аризона,Tucson,Тусон|USA,США,United States,Estados Unidos
America/Port-au-Prince|Port-au-Prince|Порт-о-Пренс|Puerto Príncipe|Porto Príncipe|PAP|Haiti,Гаити,Haití
America/Port_of_Spain|Port of Spain|Порт-оф-Спейн|Puerto España||POS,Tobago,Тобаго|Trinidad and Tobago,Тринидад и Тобаго,Trinidad y Tobago
America/Porto_Velho|Porto Velho|Порту-Велью|||PVH,Rondônia|Brazil,Бразилия,Brasil
America/Puerto_Rico|Puerto Rico|Пуэрто-Рико||Porto Rico|SJU,San Juan,Сан-Хуан|Puerto Rico,Пуэрто-Рико,Porto Rico
America/Punta_Arenas|Punta Arenas|Пунта-Аренас|||PUQ,Patagonia,Патагония|Chile,Чили
America/Rankin_Inlet|Rankin Inlet|Ранкин-Инлет|||YRT,Nunavut|Canada,Канада,Canadá
America/Recife|Recife|Ресифи|||REC,Pernambuco,João Pessoa|Brazil,Бразилия,Brasil
America/Regina|Regina|Реджайна|||YQR,Saskatchewan,Саскачеван,Saskatoon,Саскатун|Canada,Канада,Canadá
America/Resolute|Resolute|Резольют|||YRB,Nunavut|Canada,Канада,Canadá
America/Rio_Branco|Rio Branco|Риу-Бранку|Río Branco||RBR,Acre|Brazil,Бразилия,Brasil
America/Santarem|Santarém|Сантарен|||STM,Pará|Brazil,Бразилия,Brasil
America/Santiago|Santiago|Сантьяго|Santiago de Chile||SCL,Valparaíso,Вальпараисо|Chile,Чили
America/Santo_Domingo|Santo Domingo|Санто-Доминго|||SDQ,Punta Cana,Пунта-Кана,PUJ|Dominican Republic,Доминикана,Доминиканская Республика,República Dominicana
America/Sao_Paulo|São Paulo|Сан-Паулу|||SAO,GRU,CGH,Rio de Janeiro,Рио-де-Жанейро,GIG,Rio,Рио,Brasília,Бразилиа,BSB,Belo Horizonte,Белу-Оризонти,Curitiba,Куритиба,Porto Alegre,Порту-Алегри,Florianópolis,Флорианополис,Сан Паулу|Brazil,Бразилия,Brasil
America/Scoresbysund|Ittoqqortoormiit|Иллоккортоормиут|||Scoresbysund|Greenland,Гренландия,Groenlandia,Groenlândia
America/Sitka|Sitka|Ситка|||SIT,Alaska,Аляска|USA,США,United States,Estados Unidos
America/St_Barthelemy|St. Barthélemy|Сен-Бартелеми|San Bartolomé|São Bartolomeu|SBH,St Barts,Сен-Бартс|Saint Barthélemy,Сен-Бартелеми
America/St_Johns|St. John’s|Сент-Джонс||Saint John’s|YYT,Newfoundland,Ньюфаундленд|Canada,Канада,Canadá
America/St_Kitts|St. Kitts|Сент-Китс|San Cristóbal|São Cristóvão|SKB,Basseterre,Nevis,Невис|Saint Kitts and Nevis,Сент-Китс и Невис
America/St_Lucia|St. Lucia|Сент-Люсия|Santa Lucía|Santa Lúcia|UVF,Castries|Saint Lucia,Сент-Люсия,Santa Lucía
America/St_Thomas|St. Thomas|Сент-Томас||Saint Thomas|STT,Virgin Islands,Виргинские острова|US Virgin Islands,Виргинские острова США,Islas Vírgenes
America/St_Vincent|St. Vincent|Сент-Винсент|San Vicente|São Vicente|SVD,Kingstown,Grenadines,Гренадины|Saint Vincent and the Grenadines,Сент-Винсент и Гренадины
America/Swift_Current|Swift Current|Свифт-Керрент|||YYN,Saskatchewan|Canada,Канада,Canadá
America/Tegucigalpa|Tegucigalpa|Тегусигальпа|||TGU,Roatán,Роатан|Honduras,Гондурас
America/Thule|Thule|Туле|||THU,Pituffik|Greenland,Гренландия,Groenlandia,Groenlândia
America/Tijuana|Tijuana|Тихуана|||TIJ,Mexicali,Мехикали,Baja California|Mexico,Мексика,México
America/Toronto|Toronto|Торонто|||YYZ,YTO,Montreal,Монреаль,YUL,Ottawa,Оттава,YOW,Quebec,Квебек,Ontario,Онтарио|Canada,Канада,Canadá
America/Tortola|Tortola|Тортола|Tórtola||EIS,Road Town|British Virgin Islands,Британские Виргинские острова,Islas Vírgenes Británicas
America/Vancouver|Vancouver|Ванкувер|||YVR,Victoria,Виктория,British Columbia,Британская Колумбия,Whistler,Уистлер|Canada,Канада,Canadá
America/Whitehorse|Whitehorse|Уайтхорс|||YXY,Yukon,Юкон|Canada,Канада,Canadá
America/Winnipeg|Winnipeg|Виннипег|||YWG,Manitoba,Манитоба|Canada,Канада,Canadá
America/Yakutat|Yakutat|Якутат|||YAK,Alaska,Аляска|USA,США,United States,Estados Unidos
Antarctica/Casey|Casey|Кейси||||Antarctica,Антарктида,Antártida
Antarctica/Davis|Davis|Дейвис||||Antarctica,Антарктида,Antártida
Antarctica/DumontDUrville|Dumont d’Urville|Дюмон-д’Юрвиль||||Antarctica,Антарктида,Antártida
Antarctica/Macquarie|Macquarie|Маккуори|||Macquarie Island,Остров Маккуори|Australia,Австралия
Antarctica/Mawson|Mawson|Моусон||||Antarctica,Антарктида,Antártida
Antarctica/McMurdo|McMurdo|Мак-Мердо||||Antarctica,Антарктида,Antártida
Antarctica/Palmer|Palmer|Палмер||||Antarctica,Антарктида,Antártida
Antarctica/Rothera|Rothera|Ротера||||Antarctica,Антарктида,Antártida
Antarctica/Syowa|Syowa|Сёва||||Antarctica,Антарктида,Antártida
Antarctica/Troll|Troll|Тролль||||Antarctica,Антарктида,Antártida
Antarctica/Vostok|Vostok|Восток|||Станция Восток|Antarctica,Антарктида,Antártida
Arctic/Longyearbyen|Longyearbyen|Лонгйир|||LYR,Svalbard,Шпицберген|Svalbard,Шпицберген,Norway,Норвегия
Asia/Aden|Aden|Аден|Adén|Áden|ADE,Sanaa,Сана|Yemen,Йемен,Iêmen
Asia/Almaty|Almaty|Алматы|||ALA,Алма-Ата,Alma-Ata,Astana,Астана,NQZ,Nur-Sultan|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Amman|Amman|Амман|Ammán|Amã|AMM,Aqaba,Акаба,Petra,Петра|Jordan,Иордания,Jordania,Jordânia
Asia/Anadyr|Anadyr|Анадырь|||DYR,Chukotka,Чукотка|Russia,Россия,Rusia,Rússia
Asia/Aqtau|Aktau|Актау|||SCO,Aqtau|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Aqtobe|Aktobe|Актобе|||AKX,Aqtobe,Актюбинск|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Ashgabat|Ashgabat|Ашхабад|Asjabad|Asgabate|ASB|Turkmenistan,Туркменистан,Turkmenistán,Turcomenistão
Asia/Atyrau|Atyrau|Атырау|||GUW,Гурьев|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Baghdad|Baghdad|Багдад|Bagdad|Bagdá|BGW,Erbil,Эрбиль,Basra,Басра|Iraq,Ирак,Iraque
Asia/Bahrain|Bahrain|Бахрейн|Baréin|Bahrein|BAH,Manama,Манама|Bahrain,Бахрейн,Baréin,Bahrein
Asia/Baku|Baku|Баку|Bakú||GYD|Azerbaijan,Азербайджан,Azerbaiyán,Azerbaijão
Asia/Bangkok|Bangkok|Бангкок|||BKK,DMK,Phuket,Пхукет,HKT,Pattaya,Паттайя,Samui,Самуи,USM,Krabi,Краби,Chiang Mai,Чиангмай|Thailand,Таиланд,Тайланд,Tailandia,Tailândia
Asia/Barnaul|Barnaul|Барнаул|||BAX,Altai,Алтай|Russia,Россия,Rusia,Rússia
Asia/Beirut|Beirut|Бейрут||Beirute|BEY|Lebanon,Ливан,Líbano
Asia/Bishkek|Bishkek|Бишкек|||FRU,Issyk-Kul,Иссык-Куль,Osh,Ош|Kyrgyzstan,Киргизия,Кыргызстан,Kirguistán,Quirguistão
Asia/Brunei|Brunei|Бруней|Brunéi||BWN,Bandar Seri Begawan|Brunei,Бруней
Asia/Chita|Chita|Чита|Chitá||HTA,Zabaykalsky,Забайкалье|Russia,Россия,Rusia,Rússia
Asia/Colombo|Colombo|Коломбо|||CMB,Kandy,Канди,Bentota,Бентота|Sri Lanka,Шри-Ланка,Ceylon,Цейлон
Asia/Damascus|Damascus|Дамаск|Damasco|Damasco|DAM,Aleppo,Алеппо|Syria,Сирия,Siria,Síria
Asia/Dhaka|Dhaka|Дакка|Daca|Daca|DAC,Chittagong,Читтагонг|Bangladesh,Бангладеш
Asia/Dili|Dili|Дили||Díli|DIL|Timor-Leste,Восточный Тимор,Timor Oriental
Asia/Dubai|Dubai|Дубай|Dubái||DXB,DWC,Abu Dhabi,Абу-Даби,AUH,Sharjah,Шарджа,SHJ,Ras al-Khaimah,Рас-эль-Хайма,Fujairah,Фуджейра|United Arab Emirates,ОАЭ,Объединённые Арабские Эмираты,UAE,Emiratos Árabes Unidos,Emirados Árabes Unidos
Asia/Dushanbe|Dushanbe|Душанбе|Dusambé|Duchambe|DYU|Tajikistan,Таджикистан,Tayikistán,Tajiquistão
Asia/Famagusta|Famagusta|Фамагуста|||ECN,Ercan,Kyrenia,Кирения,Girne|Northern Cyprus,Северный Кипр,Cyprus,Кипр
Asia/Gaza|Gaza|Газа||||Palestine,Палестина,Palestina
Asia/Hebron|Hebron|Хеврон|Hebrón|Hebrom|Ramallah,Рамалла,Bethlehem,Вифлеем|Palestine,Палестина,Palestina
Asia/Ho_Chi_Minh|Ho Chi Minh City|Хошимин|Ciudad Ho Chi Minh|Cidade de Ho Chi Minh|SGN,Saigon,Сайгон,Hanoi,Ханой,HAN,Da Nang,Дананг,DAD,Nha Trang,Нячанг,CXR,Phu Quoc,Фукуок,PQC|Vietnam,Вьетнам,Vietnã
Asia/Hong_Kong|Hong Kong|Гонконг|||HKG,Сянган|Hong Kong,Гонконг
Asia/Hovd|Hovd|Ховд|||HVD,Khovd,Кобдо|Mongolia,Монголия,Mongólia
Asia/Irkutsk|Irkutsk|Иркутск|||IKT,Baikal,Байкал,Ulan-Ude,Улан-Удэ,UUD|Russia,Россия,Rusia,Rússia
Asia/Jakarta|Jakarta|Джакарта|Yakarta|Jacarta|CGK,JKT,Java,Ява,Bandung,Бандунг,Yogyakarta,Джокьякарта|Indonesia,Индонезия,Indonésia
Asia/Jayapura|Jayapura|Джаяпура|||DJJ,Papua,Папуа|Indonesia,Индонезия,Indonésia
Asia/Jerusalem|Jerusalem|Иерусалим|Jerusalén|Jerusalém|JRS,Tel Aviv,Тель-Авив,TLV,Haifa,Хайфа,Eilat,Эйлат,ETM|Israel,Израиль
Asia/Kabul|Kabul|Кабул||Cabul|KBL|Afghanistan,Афганистан,Afganistán,Afeganistão
Asia/Kamchatka|Kamchatka|Камчатка|||PKC,Petropavlovsk-Kamchatsky,Петропавловск-Камчатский|Russia,Россия,Rusia,Rússia
Asia/Karachi|Karachi|Карачи|||KHI,Lahore,Лахор,LHE,Islamabad,Исламабад,ISB|Pakistan,Пакистан,Pakistán,Paquistão
Asia/Kathmandu|Kathmandu|Катманду|Katmandú|Katmandu|KTM,Pokhara,Покхара|Nepal,Непал
Asia/Khandyga|Khandyga|Хандыга|||Yakutia,Якутия|Russia,Россия,Rusia,Rússia
Asia/Kolkata|Kolkata|Калькутта|Calcuta|Calcutá|CCU,Calcutta,Колката,Delhi,Дели,DEL,New Delhi,Нью-Дели,Mumbai,Мумбаи,Bombay,Бомбей,BOM,Bangalore,Бангалор,BLR,Chennai,Ченнаи,MAA,Goa,Гоа,GOI,Hyderabad,Хайдарабад,Kerala,Керала|India,Индия,Índia
Asia/Krasnoyarsk|Krasnoyarsk|Красноярск|||KJA,Norilsk,Норильск,Kyzyl,Кызыл|Russia,Россия,Rusia,Rússia
Asia/Kuala_Lumpur|Kuala Lumpur|Куала-Лумпур|||KUL,Penang,Пенанг,PEN,Langkawi,Лангкави,LGK|Malaysia,Малайзия,Malasia,Malásia
Asia/Kuching|Kuching|Кучинг|||KCH,Kota Kinabalu,Кота-Кинабалу,BKI,Borneo,Борнео,Sarawak,Sabah|Malaysia,Малайзия,Malasia,Malásia
Asia/Kuwait|Kuwait|Кувейт|||KWI|Kuwait,Кувейт
Asia/Macau|Macao|Макао||Macau|MFM,Аомынь|Macao,Макао,Macau
Asia/Magadan|Magadan|Магадан|Magadán||GDX,Kolyma,Колыма|Russia,Россия,Rusia,Rússia
Asia/Makassar|Makassar|Макасар|||UPG,Bali,Бали,DPS,Denpasar,Денпасар,Ubud,Убуд,Lombok,Ломбок,LOP,Sulawesi,Сулавеси,Ujung Pandang|Indonesia,Индонезия,Indonésia
Asia/Manila|Manila|Манила|||MNL,Cebu,Себу,CEB,Boracay,Боракай,Palawan,Палаван|Philippines,Филиппины,Filipinas
Asia/Muscat|Muscat|Маскат|Mascate|Mascate|MCT,Salalah,Салала|Oman,Оман,Omán,Omã
Asia/Nicosia|Nicosia|Никосия||Nicósia|LCA,PFO,Larnaca,Ларнака,Limassol,Лимассол,Paphos,Пафос,Ayia Napa,Айя-Напа|Cyprus,Кипр,Chipre
Asia/Novokuznetsk|Novokuznetsk|Новокузнецк|||NOZ,Kemerovo,Кемерово,KEJ,Kuzbass,Кузбасс|Russia,Россия,Rusia,Rússia
Asia/Novosibirsk|Novosibirsk|Новосибирск|||OVB|Russia,Россия,Rusia,Rússia
Asia/Omsk|Omsk|Омск|||OMS|Russia,Россия,Rusia,Rússia
Asia/Oral|Oral|Уральск|||URA,Uralsk|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Phnom_Penh|Phnom Penh|Пномпень|||PNH,Siem Reap,Сиемреап,REP,Angkor,Ангкор,Sihanoukville,Сиануквиль|Cambodia,Камбоджа,Camboya,Camboja
Asia/Pontianak|Pontianak|Понтианак|||PNK,Kalimantan,Калимантан|Indonesia,Индонезия,Indonésia
Asia/Pyongyang|Pyongyang|Пхеньян|||FNJ|North Korea,КНДР,Северная Корея,Corea del Norte,Coreia do Norte
Asia/Qatar|Qatar|Катар|Catar|Catar|DOH,Doha,Доха|Qatar,Катар,Catar
Asia/Qostanay|Kostanay|Костанай|Kostanái||KSN,Qostanay,Кустанай|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Qyzylorda|Kyzylorda|Кызылорда|||KZO,Qyzylorda,Baikonur,Байконур|Kazakhstan,Казахстан,Kazajistán,Cazaquistão
Asia/Riyadh|Riyadh|Эр-Рияд|Riad|Riade|RUH,Jeddah,Джидда,JED,Mecca,Мекка,Medina,Медина|Saudi Arabia,Саудовская Аравия,Arabia Saudita,Arábia Saudita
Asia/Sakhalin|Sakhalin|Сахалин|Sajalín|Sacalina|UUS,Yuzhno-Sakhalinsk,Южно-Сахалинск|Russia,Россия,Rusia,Rússia
Asia/Samarkand|Samarkand|Самарканд|Samarcanda|Samarcanda|SKD,Bukhara,Бухара|Uzbekistan,Узбекистан,Uzbekistán,Uzbequistão
Asia/Seoul|Seoul|Сеул|Seúl|Seul|SEL,ICN,GMP,Busan,Пусан,PUS,Jeju,Чеджу,CJU|South Korea,Южная Корея,Корея,Corea del Sur,Coreia do Sul
Asia/Shanghai|Shanghai|Шанхай|Shanghái|Xangai|SHA,PVG,Beijing,Пекин,PEK,PKX,Guangzhou,Гуанчжоу,CAN,Shenzhen,Шэньчжэнь,SZX,Sanya,Санья,Hainan,Хайнань,Chengdu,Чэнду|China,Китай,КНР
Asia/Singapore|Singapore|Сингапур|Singapur|Singapura|SIN,Changi|Singapore,Сингапур,Singapur,Singapura
Asia/Srednekolymsk|Srednekolymsk|Среднеколымск|Srednekolimsk||SEK|Russia,Россия,Rusia,Rússia
Asia/Taipei|Taipei|Тайбэй|Taipéi|Taipé|TPE,TSA,Kaohsiung,Гаосюн|Taiwan,Тайвань,Taiwán
Asia/Tashkent|Tashkent|Ташкент|Taskent||TAS|Uzbekistan,Узбекистан,Uzbekistán,Uzbequistão
Asia/Tbilisi|Tbilisi|Тбилиси|Tiflis||TBS,Batumi,Батуми,BUS,Kutaisi,Кутаиси,KUT|Georgia,Грузия,Geórgia
Asia/Tehran|Tehran|Тегеран|Teherán|Teerã|THR,IKA,Isfahan,Исфахан,Shiraz,Шираз,Kish,Киш|Iran,Иран,Irán,Irã
Asia/Thimphu|Thimphu|Тхимпху|Timbu||PBH,Paro,Паро|Bhutan,Бутан,Bután,Butão
Asia/Tokyo|Tokyo|Токио|Tokio|Tóquio|TYO,NRT,HND,Osaka,Осака,KIX,Kyoto,Киото,Sapporo,Саппоро,Okinawa,Окинава|Japan,Япония,Japón,Japão
Asia/Tomsk|Tomsk|Томск|||TOF|Russia,Россия,Rusia,Rússia
Asia/Ulaanbaatar|Ulaanbaatar|Улан-Батор|Ulán Bator|Ulan Bator|UBN,ULN,Ulan Bator|Mongolia,Монголия,Mongólia
Asia/Urumqi|Urumqi|Урумчи|||URC,Xinjiang,Синьцзян|China,Китай
Asia/Ust-Nera|Ust-Nera|Усть-Нера|||Yakutia,Якутия|Russia,Россия,Rusia,Rússia
Asia/Vientiane|Vientiane|Вьентьян|||VTE,Luang Prabang,Луангпрабанг|Laos,Лаос
Asia/Vladivostok|Vladivostok|Владивосток|||VVO,Khabarovsk,Хабаровск,KHV,Primorye,Приморье|Russia,Россия,Rusia,Rússia
Asia/Yakutsk|Yakutsk|Якутск|||YKS,Yakutia,Якутия,Blagoveshchensk,Благовещенск|Russia,Россия,Rusia,Rússia
Asia/Yangon|Yangon|Янгон|Rangún|Rangum|RGN,Rangoon,Рангун,Mandalay,Мандалай|Myanmar,Мьянма,Burma,Бирма,Birmania,Birmânia
Asia/Yekaterinburg|Yekaterinburg|Екатеринбург|Ekaterimburgo|Ecaterimburgo|SVX,Ekaterinburg,Ekb,Екб,Chelyabinsk,Челябинск,CEK,Tyumen,Тюмень,Perm,Пермь,Ufa,Уфа,Surgut,Сургут|Russia,Россия,Rusia,Rússia,Ural,Урал
Asia/Yerevan|Yerevan|Ереван|Ereván|Erevan|EVN|Armenia,Армения,Armênia
Atlantic/Azores|Azores|Азорские острова||Açores|PDL,Ponta Delgada,Азоры|Portugal,Португалия
Atlantic/Bermuda|Bermuda|Бермуды|Bermudas|Bermudas|BDA,Hamilton|Bermuda,Бермудские острова
Atlantic/Canary|Canary Islands|Канарские острова|Canarias|Canárias|Tenerife,Тенерифе,TFS,TFN,Gran Canaria,Гран-Канария,LPA,Lanzarote,Лансароте,ACE,Fuerteventura,Фуэртевентура,FUE,Las Palmas,Канары|Spain,Испания,España,Espanha
Atlantic/Cape_Verde|Cape Verde|Кабо-Верде|Cabo Verde|Cabo Verde|RAI,SID,Praia,Прая,Sal|Cape Verde,Кабо-Верде,Cabo Verde
Atlantic/Faroe|Faroe|Фарерские острова|Islas Feroe|Ilhas Faroé|FAE,Tórshavn,Торсхавн,Faeroe|Faroe Islands,Фарерские острова,Islas Feroe
Atlantic/Madeira|Madeira|Мадейра|||FNC,Funchal,Фуншал|Portugal,Португалия
Atlantic/Reykjavik|Reykjavik|Рейкьявик|Reikiavik|Reykjavík|KEF,RKV,Keflavik,Кеблавик|Iceland,Исландия,Islandia,Islândia
Atlantic/South_Georgia|South Georgia|Южная Георгия|Georgia del Sur|Geórgia do Sul||South Georgia and the South Sandwich Islands,Южная Георгия и Южные Сандвичевы острова
Atlantic/St_Helena|St. Helena|Остров Святой Елены|Santa Elena|Santa Helena|HLE,Jamestown|Saint Helena,Остров Святой Елены,Santa Elena
Atlantic/Stanley|Stanley|Стэнли|||MPN,PSY|Falkland Islands,Фолклендские острова,Islas Malvinas,Ilhas Malvinas
Australia/Adelaide|Adelaide|Аделаида|Adelaida||ADL,South Australia,Южная Австралия|Australia,Австралия,Austrália
Australia/Brisbane|Brisbane|Брисбен|||BNE,Gold Coast,Голд-Кост,OOL,Cairns,Кэрнс,CNS,Queensland,Квинсленд|Australia,Австралия,Austrália
Australia/Broken_Hill|Broken Hill|Брокен-Хилл|||BHQ|Australia,Австралия,Austrália
Australia/Darwin|Darwin|Дарвин|||DRW,Northern Territory,Северная территория|Australia,Австралия,Austrália
Australia/Eucla|Eucla|Юкла||||Australia,Австралия,Austrália
Australia/Hobart|Hobart|Хобарт|||HBA,Tasmania,Тасмания|Australia,Австралия,Austrália
Australia/Lindeman|Lindeman|Линдеман|||Whitsundays,Уитсандей|Australia,Австралия,Austrália
Australia/Lord_Howe|Lord Howe|Лорд-Хау|||LDH|Australia,Австралия,Austrália
Australia/Melbourne|Melbourne|Мельбурн|||MEL,Victoria,Виктория|Australia,Австралия,Austrália
Australia/Perth|Perth|Перт|||PER,Western Australia,Западная Австралия|Australia,Австралия,Austrália
Australia/Sydney|Sydney|Сидней|Sídney||SYD,Canberra,Канберра,CBR,New South Wales,Новый Южный Уэльс|Australia,Австралия,Austrália
Europe/Amsterdam|Amsterdam|Амстердам|Ámsterdam|Amsterdã|AMS,Rotterdam,Роттердам,The Hague,Гаага|Netherlands,Нидерланды,Голландия,Holland,Países Bajos,Países Baixos,Holanda
Europe/Andorra|Andorra|Андорра|||ALV|Andorra,Андорра
Europe/Astrakhan|Astrakhan|Астрахань|Astracán|Astracã|ASF|Russia,Россия,Rusia,Rússia
Europe/Athens|Athens|Афины|Atenas|Atenas|ATH,Crete,Крит,HER,Heraklion,Ираклион,Rhodes,Родос,RHO,Corfu,Корфу,CFU,Thessaloniki,Салоники,SKG,Santorini,Санторини,JTR,Mykonos,Миконос,Halkidiki,Халкидики|Greece,Греция,Grecia,Grécia
Europe/Belgrade|Belgrade|Белград|Belgrado|Belgrado|BEG,Novi Sad,Нови-Сад|Serbia,Сербия,Sérvia
Europe/Berlin|Berlin|Берлин|Berlín|Berlim|BER,Munich,Мюнхен,MUC,Frankfurt,Франкфурт,FRA,Hamburg,Гамбург,HAM,Cologne,Кёльн,Düsseldorf,Дюссельдорф,Stuttgart,Штутгарт,CET|Germany,Германия,Deutschland,Alemania,Alemanha
Europe/Bratislava|Bratislava|Братислава|||BTS|Slovakia,Словакия,Eslovaquia,Eslováquia
Europe/Brussels|Brussels|Брюссель|Bruselas|Bruxelas|BRU,Antwerp,Антверпен,Bruges,Брюгге|Belgium,Бельгия,Bélgica
Europe/Bucharest|Bucharest|Бухарест|Bucarest|Bucareste|OTP,Cluj,Клуж|Romania,Румыния,Rumania,Romênia
Europe/Budapest|Budapest|Будапешт||Budapeste|BUD,Heviz,Хевиз|Hungary,Венгрия,Hungría,Hungria
Europe/Busingen|Busingen|Бюзинген||Büsingen||Germany,Германия,Alemania,Alemanha
Europe/Chisinau|Chisinau|Кишинёв|Chisináu||KIV,Кишинев,Kishinev|Moldova,Молдова,Молдавия,Moldavia,Moldávia
Europe/Copenhagen|Copenhagen|Копенгаген|Copenhague|Copenhague|CPH,Aarhus,Орхус|Denmark,Дания,Dinamarca
Europe/Dublin|Dublin|Дублин|Dublín||DUB,Cork,Корк|Ireland,Ирландия,Irlanda
Europe/Gibraltar|Gibraltar|Гибралтар|||GIB|Gibraltar,Гибралтар
Europe/Guernsey|Guernsey|Гернси|||GCI|Guernsey,Гернси
Europe/Helsinki|Helsinki|Хельсинки||Helsinque|HEL,Lapland,Лапландия,Rovaniemi,Рованиеми|Finland,Финляндия,Finlandia,Finlândia
Europe/Isle_of_Man|Isle of Man|Остров Мэн|Isla de Man|Ilha de Man|IOM,Douglas|Isle of Man,Остров Мэн
Europe/Istanbul|Istanbul|Стамбул|Estambul|Istambul|IST,SAW,Antalya,Анталья,AYT,Alanya,Аланья,Kemer,Кемер,Belek,Белек,Side,Сиде,Bodrum,Бодрум,BJV,Dalaman,Даламан,DLM,Marmaris,Мармарис,Ankara,Анкара,ESB,Izmir,Измир,Cappadocia,Каппадокия|Turkey,Турция,Türkiye,Turquía,Turquia
Europe/Jersey|Jersey|Джерси|||JER|Jersey,Джерси
Europe/Kaliningrad|Kaliningrad|Калининград|Kaliningrado|Kaliningrado|KGD|Russia,Россия,Rusia,Rússia
Europe/Kirov|Kirov|Киров|Kírov||KVX|Russia,Россия,Rusia,Rússia
Europe/Kyiv|Kyiv|Киев|Kiev|Kiev|KBP,IEV,Kiev,Київ,Lviv,Львов,LWO,Odesa,Odessa,Одесса,ODS,Kharkiv,Харьков,Dnipro,Днепр|Ukraine,Украина,Україна,Ucrania,Ucrânia
Europe/Lisbon|Lisbon|Лиссабон|Lisboa|Lisboa|LIS,Porto,Порту,OPO,Faro,Фаро,FAO,Algarve,Алгарве|Portugal,Португалия
Europe/Ljubljana|Ljubljana|Любляна|Liubliana|Liubliana|LJU,Bled,Блед|Slovenia,Словения,Eslovenia,Eslovênia
Europe/London|London|Лондон|Londres|Londres|LON,LHR,LGW,STN,Manchester,Манчестер,MAN,Edinburgh,Эдинбург,EDI,Glasgow,Глазго,Birmingham,Бирмингем,GMT,BST,UK|United Kingdom,Великобритания,Англия,England,Britain,Reino Unido,Inglaterra,Scotland,Шотландия,Wales,Уэльс
Europe/Luxembourg|Luxembourg|Люксембург|Luxemburgo|Luxemburgo|LUX|Luxembourg,Люксембург,Luxemburgo
Europe/Madrid|Madrid|Мадрид||Madri|MAD,Barcelona,Барселона,BCN,Valencia,Валенсия,VLC,Málaga,Малага,AGP,Seville,Севилья,SVQ,Alicante,Аликанте,ALC,Mallorca,Майорка,PMI,Ibiza,Ибица,IBZ,Marbella,Марбелья,Costa del Sol,Коста-дель-Соль,Costa Brava,Коста-Брава|Spain,Испания,España,Espanha
Europe/Malta|Malta|Мальта|||MLA,Valletta,Валлетта,Gozo,Гозо|Malta,Мальта
Europe/Mariehamn|Mariehamn|Мариехамн|||MHQ,Åland,Аланды|Åland Islands,Аландские острова,Finland,Финляндия
Europe/Minsk|Minsk|Минск|||MSQ,Brest,Брест,Grodno,Гродно,Gomel,Гомель|Belarus,Беларусь,Белоруссия,Bielorrusia,Bielorrússia
Europe/Monaco|Monaco|Монако|Mónaco|Mônaco|MCM,Monte Carlo,Монте-Карло|Monaco,Монако
Europe/Moscow|Moscow|Москва|Moscú|Moscou|MOW,SVO,DME,VKO,Moskva,Мск,MSK,Saint Petersburg,Санкт-Петербург,Petersburg,Питер,СПб,SPb,LED,Kazan,Казань,KZN,Sochi,Сочи,AER,Nizhny Novgorod,Нижний Новгород,Krasnodar,Краснодар,Rostov,Ростов,Voronezh,Воронеж|Russia,Россия,Rusia,Rússia,РФ
Europe/Oslo|Oslo|Осло|||OSL,Bergen,Берген|Norway,Норвегия,Noruega
Europe/Paris|Paris|Париж|París||PAR,CDG,ORY,Nice,Ницца,NCE,Lyon,Лион,Marseille,Марсель,Bordeaux,Бордо,Côte d'Azur,Лазурный берег,Cannes,Канны,Courchevel,Куршевель|France,Франция,Francia,França
Europe/Podgorica|Podgorica|Подгорица|||TGD,Budva,Будва,Tivat,Тиват,TIV,Kotor,Котор,Bar,Бар|Montenegro,Черногория
Europe/Prague|Prague|Прага|Praga|Praga|PRG,Karlovy Vary,Карловы Вары,Brno,Брно|Czechia,Czech Republic,Чехия,Chequia,Tchéquia
Europe/Riga|Riga|Рига|||RIX,Jūrmala,Юрмала|Latvia,Латвия,Letonia,Letônia
Europe/Rome|Rome|Рим|Roma|Roma|ROM,FCO,Milan,Милан,MXP,LIN,Venice,Венеция,VCE,Florence,Флоренция,FLR,Naples,Неаполь,NAP,Sicily,Сицилия,Sardinia,Сардиния,Rimini,Римини|Italy,Италия,Italia,Itália
Europe/Samara|Samara|Самара|||KUF,Togliatti,Тольятти|Russia,Россия,Rusia,Rússia
Europe/San_Marino|San Marino|Сан-Марино||||San Marino,Сан-Марино
Europe/Sarajevo|Sarajevo|Сараево|||SJJ,Mostar,Мостар|Bosnia and Herzegovina,Босния и Герцеговина,Bosnia y Herzegovina,Bósnia e Herzegovina
Europe/Saratov|Saratov|Саратов|Sarátov||GSV|Russia,Россия,Rusia,Rússia
Europe/Simferopol|Simferopol|Симферополь|Simferópol||SIP,Crimea,Крым,Yalta,Ялта,Sevastopol,Севастополь|Crimea,Крым
Europe/Skopje|Skopje|Скопье|Skopie||SKP,Ohrid,Охрид|North Macedonia,Северная Македония,Macedonia del Norte,Macedônia do Norte
Europe/Sofia|Sofia|София|Sofía|Sófia|SOF,Varna,Варна,VAR,Burgas,Бургас,BOJ,Sunny Beach,Солнечный берег,Bansko,Банско|Bulgaria,Болгария,Bulgária
Europe/Stockholm|Stockholm|Стокгольм|Estocolmo|Estocolmo|STO,ARN,Gothenburg,Гётеборг,GOT|Sweden,Швеция,Suecia,Suécia
Europe/Tallinn|Tallinn|Таллин|Tallin||TLL,Таллинн|Estonia,Эстония,Estônia
Europe/Tirane|Tirana|Тирана|||TIA,Durrës,Дуррес,Sarandë,Саранда|Albania,Албания,Albânia
Europe/Ulyanovsk|Ulyanovsk|Ульяновск|Uliánovsk|Ulianovsk|ULV|Russia,Россия,Rusia,Rússia
Europe/Vaduz|Vaduz|Вадуц||||Liechtenstein,Лихтенштейн
Europe/Vatican|Vatican|Ватикан|Ciudad del Vaticano|Vaticano||Vatican City,Ватикан,Vaticano
Europe/Vienna|Vienna|Вена|Viena|Viena|VIE,Salzburg,Зальцбург,SZG,Innsbruck,Инсбрук,INN,Tyrol,Тироль|Austria,Австрия,Áustria
Europe/Vilnius|Vilnius|Вильнюс|Vilna||VNO,Kaunas,Каунас|Lithuania,Литва,Lituania,Lituânia
Europe/Volgograd|Volgograd|Волгоград|Volgogrado|Volgogrado|VOG|Russia,Россия,Rusia,Rússia
Europe/Warsaw|Warsaw|Варшава|Varsovia|Varsóvia|WAW,Kraków,Краков,KRK,Gdańsk,Гданьск,Wrocław,Вроцлав|Poland,Польша,Polonia,Polônia
Europe/Zagreb|Zagreb|Загреб|||ZAG,Split,Сплит,SPU,Dubrovnik,Дубровник,DBV,Istria,Истрия|Croatia,Хорватия,Croacia,Croácia
Europe/Zurich|Zurich|Цюрих|Zúrich|Zurique|ZRH,Geneva,Женева,GVA,Bern,Берн,Basel,Базель,Zermatt,Церматт,St. Moritz,Санкт-Мориц|Switzerland,Швейцария,Suiza,Suíça
Indian/Antananarivo|Antananarivo|Антананариву|||TNR,Nosy Be,Нуси-Бе|Madagascar,Мадагаскар
Indian/Chagos|Chagos|Чагос|||Diego Garcia|British Indian Ocean Territory,Британская территория в Индийском океане
Indian/Christmas|Christmas Island|Остров Рождества|Isla de Navidad|Ilha Christmas|XCH|Christmas Island,Остров Рождества
Indian/Cocos|Cocos Islands|Кокосовые острова|Islas Cocos|Ilhas Cocos|CCK|Cocos (Keeling) Islands,Кокосовые острова
Indian/Comoro|Comoro|Коморы|Comoras|Comores|HAH,Moroni,Морони|Comoros,Коморские Острова,Comoras,Comores
Indian/Kerguelen|Kerguelen|Кергелен||||French Southern Territories,Французские Южные территории
Indian/Mahe|Mahé|Маэ|||SEZ,Victoria,Praslin,Праслин,Сейшелы|Seychelles,Сейшельские острова,Сейшелы
Indian/Maldives|Maldives|Мальдивы|Maldivas|Maldivas|MLE,Malé,Мале|Maldives,Мальдивы,Maldivas
Indian/Mauritius|Mauritius|Маврикий|Mauricio|Maurício|MRU,Port Louis,Порт-Луи|Mauritius,Маврикий,Mauricio,Maurício
Indian/Mayotte|Mayotte|Майотта|||DZA,Mamoudzou|Mayotte,Майотта
Indian/Reunion|Réunion|Реюньон|Reunión|Reunião|RUN,Saint-Denis|Réunion,Реюньон,Reunión,Reunião
Pacific/Apia|Apia|Апиа||Ápia|APW|Samoa,Самоа
Pacific/Auckland|Auckland|Окленд|||AKL,Wellington,Веллингтон,WLG,Christchurch,Крайстчерч,CHC,Queenstown,Куинстаун,ZQN|New Zealand,Новая Зеландия,Nueva Zelanda,Nova Zelândia
Pacific/Bougainville|Bougainville|Бугенвиль|||BUA|Papua New Guinea,Папуа — Новая Гвинея,Papúa Nueva Guinea
Pacific/Chatham|Chatham|Чатем|||CHT,Chatham Islands,Острова Чатем|New Zealand,Новая Зеландия,Nueva Zelanda,Nova Zelândia
Pacific/Chuuk|Chuuk|Трук|||TKK,Truk|Micronesia,Микронезия
Pacific/Easter|Easter Island|Остров Пасхи|Isla de Pascua|Ilha de Páscoa|IPC,Rapa Nui,Рапа-Нуи|Chile,Чили
Pacific/Efate|Efate|Эфате||Éfaté|VLI,Port Vila,Порт-Вила|Vanuatu,Вануату
Pacific/Fakaofo|Fakaofo|Факаофо||||Tokelau,Токелау
Pacific/Fiji|Fiji|Фиджи|Fiyi||NAN,Suva,Сува,Nadi,Нади|Fiji,Фиджи,Fiyi
Pacific/Funafuti|Funafuti|Фунафути|||FUN|Tuvalu,Тувалу
Pacific/Galapagos|Galapagos|Галапагосские острова|Galápagos|Galápagos|GPS,Галапагосы|Ecuador,Эквадор,Equador
Pacific/Gambier|Gambier|Гамбье||||French Polynesia,Французская Полинезия,Polinesia Francesa
Pacific/Guadalcanal|Guadalcanal|Гуадалканал|||HIR,Honiara,Хониара|Solomon Islands,Соломоновы Острова,Islas Salomón
Pacific/Guam|Guam|Гуам|||GUM,Hagåtña|Guam,Гуам
Pacific/Honolulu|Honolulu|Гонолулу|Honolulú||HNL,Hawaii,Гавайи,Maui,Мауи,OGG,Kona,Кона,Waikiki,Вайкики|USA,США,United States,Estados Unidos,Hawaii,Гавайи,Hawái,Havaí
Pacific/Kanton|Kanton|Кантон|||Enderbury,Эндербери,Phoenix Islands|Kiribati,Кирибати
Pacific/Kiritimati|Kiritimati|Киритимати|||CXI,Christmas Island,Line Islands,Остров Рождества|Kiribati,Кирибати
Pacific/Kosrae|Kosrae|Косраэ|||KSA|Micronesia,Микронезия
Pacific/Kwajalein|Kwajalein|Кваджалейн|||KWA|Marshall Islands,Маршалловы Острова,Islas Marshall
Pacific/Majuro|Majuro|Маджуро|||MAJ|Marshall Islands,Маршалловы Острова,Islas Marshall
Pacific/Marquesas|Marquesas|Маркизские острова|||NHV,Nuku Hiva|French Polynesia,Французская Полинезия,Polinesia Francesa
Pacific/Midway|Midway|Мидуэй|||MDY|United States Minor Outlying Islands,Внешние малые острова США
Pacific/Nauru|Nauru|Науру|||INU|Nauru,Науру
Pacific/Niue|Niue|Ниуэ|||IUE|Niue,Ниуэ
Pacific/Norfolk|Norfolk|Норфолк|||NLK,Norfolk Island,Остров Норфолк|Australia,Австралия,Austrália
Pacific/Noumea|Noumea|Нумеа|Numea|Nouméa|NOU|New Caledonia,Новая Каледония,Nueva Caledonia,Nova Caledônia
Pacific/Pago_Pago|Pago Pago|Паго-Паго|||PPG|American Samoa,Американское Самоа,Samoa Americana
Pacific/Palau|Palau|Палау|Palaos||ROR,Koror|Palau,Палау,Palaos
Pacific/Pitcairn|Pitcairn|Питкэрн|||Adamstown|Pitcairn Islands,Острова Питкэрн,Islas Pitcairn
Pacific/Pohnpei|Pohnpei|Понпеи|||PNI,Ponape,Palikir|Micronesia,Микронезия
Pacific/Port_Moresby|Port Moresby|Порт-Морсби|||POM|Papua New Guinea,Папуа — Новая Гвинея,Papúa Nueva Guinea,Papua-Nova Guiné
Pacific/Rarotonga|Rarotonga|Раротонга|||RAR,Avarua|Cook Islands,Острова Кука,Islas Cook,Ilhas Cook
Pacific/Saipan|Saipan|Сайпан|Saipán||SPN|Northern Mariana Islands,Северные Марианские острова,Islas Marianas del Norte
Pacific/Tahiti|Tahiti|Таити|Tahití|Taiti|PPT,Papeete,Папеэте,Bora Bora,Бора-Бора,BOB,Moorea,Муреа|French Polynesia,Французская Полинезия,Polinesia Francesa,Polinésia Francesa
Pacific/Tarawa|Tarawa|Тарава|||TRW|Kiribati,Кирибати
Pacific/Tongatapu|Tongatapu|Тонгатапу|||TBU,Nukuʻalofa,Нукуалофа|Tonga,Тонга
Pacific/Wake|Wake|Уэйк|||AWK,Wake Island,Остров Уэйк|United States Minor Outlying Islands,Внешние малые острова США
Pacific/Wallis|Wallis|Уоллис|||WLS,Mata-Utu,Futuna,Футуна|Wallis and Futuna,Уоллис и Футуна,Wallis y Futuna
`;

export interface ZoneNames {
  en: string;
  ru: string;
  es: string;
  pt: string;
  places: string[];
  countries: string[];
}

const list = (cell: string) => cell.split(',').map((s) => s.trim()).filter(Boolean);

let parsed: Map<string, ZoneNames> | null = null;

/** The table, read on first use. */
export function zoneTable(): Map<string, ZoneNames> {
  if (parsed) return parsed;
  parsed = new Map();
  for (const line of TABLE.split('\n')) {
    if (!line.trim()) continue;
    const [id, en, ru, es, pt, places, countries] = line.split('|');
    parsed.set(id, { en, ru, es, pt, places: list(places ?? ''), countries: list(countries ?? '') });
  }
  return parsed;
}

/** Older or alternative ids and the id the table keeps them under. */
export const ZONE_ALIASES: Readonly<Record<string, string>> = {
  'Africa/Asmera': 'Africa/Asmara',
  'Africa/Timbuktu': 'Africa/Bamako',
  'America/Buenos_Aires': 'America/Argentina/Buenos_Aires',
  'America/Catamarca': 'America/Argentina/Catamarca',
  'America/Argentina/ComodRivadavia': 'America/Argentina/Catamarca',
  'America/Cordoba': 'America/Argentina/Cordoba',
  'America/Rosario': 'America/Argentina/Cordoba',
  'America/Jujuy': 'America/Argentina/Jujuy',
  'America/Mendoza': 'America/Argentina/Mendoza',
  'America/Indianapolis': 'America/Indiana/Indianapolis',
  'America/Fort_Wayne': 'America/Indiana/Indianapolis',
  'America/Knox_IN': 'America/Indiana/Knox',
  'America/Louisville': 'America/Kentucky/Louisville',
  'America/Coral_Harbour': 'America/Atikokan',
  'America/Godthab': 'America/Nuuk',
  'America/Montreal': 'America/Toronto',
  'America/Nipigon': 'America/Toronto',
  'America/Thunder_Bay': 'America/Toronto',
  'America/Rainy_River': 'America/Winnipeg',
  'America/Pangnirtung': 'America/Iqaluit',
  'America/Yellowknife': 'America/Edmonton',
  'America/Santa_Isabel': 'America/Tijuana',
  'America/Ensenada': 'America/Tijuana',
  'America/Porto_Acre': 'America/Rio_Branco',
  'America/Shiprock': 'America/Denver',
  'America/Virgin': 'America/St_Thomas',
  'America/Atka': 'America/Adak',
  'Antarctica/South_Pole': 'Antarctica/McMurdo',
  'Asia/Calcutta': 'Asia/Kolkata',
  'Asia/Katmandu': 'Asia/Kathmandu',
  'Asia/Saigon': 'Asia/Ho_Chi_Minh',
  'Asia/Rangoon': 'Asia/Yangon',
  'Asia/Ulan_Bator': 'Asia/Ulaanbaatar',
  'Asia/Choibalsan': 'Asia/Ulaanbaatar',
  'Asia/Dacca': 'Asia/Dhaka',
  'Asia/Thimbu': 'Asia/Thimphu',
  'Asia/Macao': 'Asia/Macau',
  'Asia/Ujung_Pandang': 'Asia/Makassar',
  'Asia/Chongqing': 'Asia/Shanghai',
  'Asia/Chungking': 'Asia/Shanghai',
  'Asia/Harbin': 'Asia/Shanghai',
  'Asia/Kashgar': 'Asia/Urumqi',
  'Asia/Tel_Aviv': 'Asia/Jerusalem',
  'Asia/Istanbul': 'Europe/Istanbul',
  'Asia/Ashkhabad': 'Asia/Ashgabat',
  'Atlantic/Faeroe': 'Atlantic/Faroe',
  'Atlantic/Jan_Mayen': 'Arctic/Longyearbyen',
  'Australia/ACT': 'Australia/Sydney',
  'Australia/Canberra': 'Australia/Sydney',
  'Australia/NSW': 'Australia/Sydney',
  'Australia/North': 'Australia/Darwin',
  'Australia/Queensland': 'Australia/Brisbane',
  'Australia/South': 'Australia/Adelaide',
  'Australia/Tasmania': 'Australia/Hobart',
  'Australia/Currie': 'Australia/Hobart',
  'Australia/Victoria': 'Australia/Melbourne',
  'Australia/West': 'Australia/Perth',
  'Australia/Yancowinna': 'Australia/Broken_Hill',
  'Australia/LHI': 'Australia/Lord_Howe',
  'Europe/Kiev': 'Europe/Kyiv',
  'Europe/Uzhgorod': 'Europe/Kyiv',
  'Europe/Zaporozhye': 'Europe/Kyiv',
  'Europe/Belfast': 'Europe/London',
  'Europe/Nicosia': 'Asia/Nicosia',
  'Europe/Tiraspol': 'Europe/Chisinau',
  'Pacific/Truk': 'Pacific/Chuuk',
  'Pacific/Yap': 'Pacific/Chuuk',
  'Pacific/Ponape': 'Pacific/Pohnpei',
  'Pacific/Enderbury': 'Pacific/Kanton',
  'Pacific/Johnston': 'Pacific/Honolulu',
  'Pacific/Samoa': 'Pacific/Pago_Pago',
  'US/Alaska': 'America/Anchorage',
  'US/Aleutian': 'America/Adak',
  'US/Arizona': 'America/Phoenix',
  'US/Central': 'America/Chicago',
  'US/Eastern': 'America/New_York',
  'US/Hawaii': 'Pacific/Honolulu',
  'US/Mountain': 'America/Denver',
  'US/Pacific': 'America/Los_Angeles',
  'Canada/Atlantic': 'America/Halifax',
  'Canada/Central': 'America/Winnipeg',
  'Canada/Eastern': 'America/Toronto',
  'Canada/Mountain': 'America/Edmonton',
  'Canada/Newfoundland': 'America/St_Johns',
  'Canada/Pacific': 'America/Vancouver',
  'Brazil/East': 'America/Sao_Paulo',
  'Brazil/West': 'America/Manaus',
  'Chile/Continental': 'America/Santiago',
  'Mexico/General': 'America/Mexico_City',
};
