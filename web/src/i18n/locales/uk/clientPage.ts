import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

export const clientPage: ClientPageStrings = {
  metaTitle: '{clientName} - Vantor',
  states: {
    setupRequired: 'Vantor ще не налаштовано.',
    signIn: 'Увійдіть, щоб відкрити цього клієнта.',
    error: 'Не вдалося завантажити клієнта.',
    profileMissing: 'Спершу заповніть профіль.',
    missing: 'Клієнта не знайдено.',
  },
  tabs: {
    sessions: 'Сесії',
    overview: 'Портрет',
    tests: 'Тести',
    files: 'Файли',
  },
  header: {
    edit: 'Змінити клієнта',
    contacts: 'Контакти',
    startSession: 'Почати сесію',
    startShortcut: 'Почати з клієнтом · Ctrl+Shift+R',
    archive: 'В архів',
    restore: 'Повернути з архіву',
    archived: 'В архіві',
    archivedToast: 'Клієнта перенесено в архів.',
    restoredToast: 'Клієнта повернуто з архіву.',
    undo: 'Скасувати',
    saveFailed: 'Не вдалося зберегти зміни.',
    copiedNumber: 'Номер скопійовано',
  },
  editor: {
    title: 'Змінити клієнта',
    name: 'Ім’я',
    nameRequired: 'Введіть ім’я клієнта.',
    note: 'Нотатка про клієнта',
    phone: 'Телефон',
    whatsapp: 'WhatsApp',
    telegram: 'Telegram',
  },
  notes: {
    title: 'Нотатки терапевта',
    fromTelegram: 'з Telegram',
    forwarded: 'переслано',
    showAll: 'Показати всі ({n})',
    showLess: 'Згорнути',
    delete: 'Видалити нотатку',
    deleteFailed: 'Не вдалося видалити нотатку',
  },
  sessions: {
    since: {
      one: '{count} сесія з {since}',
      few: '{count} сесії з {since}',
      many: '{count} сесій з {since}',
      other: '{count} сесії з {since}',
    },
    emptyTitle: 'Додайте першу сесію',
    emptyText: 'За записом Vantor підготує транскрипт, резюме та зведення по клієнту.',
    uploadRecording: 'Завантажити запис',
    showMore: 'Показати ще',
    minutes: '{count} хв',
    untitled: 'Сесія без назви',
    recording: 'Запис сесії',
    pills: {
      uploading: 'Завантаження',
      transcribing: 'Розшифровка',
      analyzing: 'Аналіз',
      moving: 'Перенесення',
      error: 'Помилка завантаження',
    },
    retry: 'Повторити',
    menu: 'Дії із сесією',
    rename: 'Перейменувати',
    changeClient: 'Змінити клієнта',
    delete: 'Видалити сесію',
    renameTitle: 'Перейменувати сесію',
    renameText: 'Назву бачите тільки ви.',
    renameField: 'Назва сесії',
    save: 'Зберегти',
    cancel: 'Скасувати',
    renameFailed: 'Не вдалося перейменувати. Спробуйте ще раз.',
    changeTitle: 'Змінити клієнта',
    changeSearch: 'Знайти клієнта',
    changeEmpty: 'Клієнтів не знайдено',
    moveFailed: 'Не вдалося перенести сесію. Спробуйте ще раз.',
    moved: 'Сесію перенесено: {name}',
    deleteTitle: 'Видалити цю сесію?',
    deleteText: 'Резюме, транскрипт і аудіо цієї сесії буде видалено назавжди.',
    deleteConfirm: 'Видалити',
    deleted: 'Сесію видалено.',
    deleteFailed: 'Не вдалося видалити сесію. Список оновлено.',
    audioDeleted: 'Аудіо цієї сесії видалено, тому її не можна обробити знову.',
    retryFailed: 'Не вдалося запустити обробку сесії.',
    retryStarted: 'Обробку сесії запущено.',
  },
  overview: {
    reportFormats: {
      titles: {
        soap: 'Нотатка SOAP',
        dap: 'Нотатка DAP',
        birp: 'Нотатка BIRP',
        girp: 'Нотатка GIRP',
        pie: 'Нотатка PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Аналіз SORKC',
      },
      sections: {
        soap: [['S', 'Суб’єктивні дані'], ['O', 'Об’єктивні дані'], ['A', 'Оцінка'], ['P', 'План']],
        dap: [['D', 'Дані'], ['A', 'Оцінка'], ['P', 'План']],
        birp: [['B', 'Поведінка'], ['I', 'Втручання'], ['R', 'Реакція'], ['P', 'План']],
        girp: [['G', 'Мета'], ['I', 'Втручання'], ['R', 'Реакція'], ['P', 'План']],
        pie: [['P', 'Проблема'], ['I', 'Втручання'], ['E', 'Оцінка результату']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Формат нотатки',
      menuGroupCountry: 'Формати за країнами',
      countries: {
        evolucao: 'Бразилія · Res. CFP 001/2009',
        verlauf: 'Німеччина · рекомендація PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
    blocks: {
      risks: {
        name: 'Ризики',
        description: 'Скринінг і сигнали з транскрипту; червоний статус ставить лише терапевт.',
      },
      'last-agreements': {
        name: 'Домовленості минулої сесії',
        description: 'Відкриті домовленості й план із нотатки минулої сесії.',
      },
      'where-we-are-now': {
        name: 'Де ми зараз',
        description: 'Зріз останніх 3–5 сесій: тема, ключовий момент, траєкторія.',
      },
      'sensitivity-zones': {
        name: 'Чутливі зони',
        description: 'Тригери й поточні реакції, чого не робити.',
      },
      'speech-thought-observations': {
        name: 'Особливості мовлення та мислення',
        description: 'Сигнальний блок: помітні особливості форми мовлення з дослівними прикладами. Зазвичай порожній.',
      },
      medications: {
        name: 'Препарати',
        description: 'Препарати, сон, соматика, зв’язок із психіатром.',
      },
      'involvement-alliance': {
        name: 'Залученість',
        description: 'Індикатор альянсу: перенесення, запізнення, розриви, мовчання на вході.',
      },
      'session-focus': {
        name: 'Фокус сесії',
        description: 'Одне речення — що тримати в голові на зустрічі.',
      },
      'open-loops': {
        name: 'Незакриті теми',
        description: 'Незавершені теми, обіцянки, перервані переживання.',
      },
      'who-is-this-person': {
        name: 'Хто ця людина',
        description: 'Короткий контекст, запит і передісторія.',
      },
      'before-session': {
        name: 'Перед сесією',
        description: 'Чек-лист на 3 хвилини; що перевірити на наступній сесії.',
      },
      'client-language': {
        name: 'Мова клієнта',
        description: 'Дослівні цитати — слова, якими клієнт описує свій досвід.',
      },
      'my-notes': {
        name: 'Мої нотатки',
        description: 'Особисте: гіпотези, контрперенесення. Не створюється ШІ.',
      },
      'cbt:cognitive-profile': {
        name: 'Когнітивний профіль',
      },
      'cbt:thought-diary-experiments': {
        name: 'Щоденник думок і експерименти',
      },
      'cbt:measures-treatment-plan': {
        name: 'Шкали й план терапії',
      },
      'act:values-committed-action': {
        name: 'Цінності та усвідомлені дії',
      },
      'act:fusion-avoidance': {
        name: 'Злиття й уникання',
      },
      'act:present-moment-self': {
        name: 'Теперішній момент, розділення і я-як-контекст',
      },
      'act:workability-flexibility': {
        name: 'Дієвість і психологічна гнучкість',
      },
      'psychodynamic:ccrt-pattern': {
        name: 'Стосунковий патерн (CCRT)',
      },
      'psychodynamic:defenses-resistance': {
        name: 'Захисти й опір',
      },
      'psychodynamic:transference-countertransference': {
        name: 'Перенесення й контрперенесення',
      },
      'psychodynamic:conflict-affect-focus': {
        name: 'Центральний конфлікт, афект і опрацювання',
      },
      'dbt:target-hierarchy-diary': {
        name: 'Ієрархія мішеней і картка щоденника',
      },
      'dbt:skills-modules': {
        name: 'Навички за 4 модулями',
      },
      'dbt:chains-vulnerability': {
        name: 'Ланцюжки й чинники вразливості',
      },
      'dbt:dialectic-crisis': {
        name: 'Діалектика й кризовий репертуар',
      },
      'emdr:target-cognitions': {
        name: 'Мішені й когніції (NC/PC, SUD/VoC)',
      },
      'emdr:reprocessing-bls': {
        name: 'Переробка й БЛС',
      },
      'emdr:resourcing-stabilization': {
        name: 'Ресурсування й стабілізація',
      },
      'emdr:phase-progress': {
        name: 'Фаза й динаміка (SUD↓/VoC↑)',
      },
      'ifs:parts-protectors': {
        name: 'Частини та їхня захисна роль',
      },
      'ifs:self-access': {
        name: 'Доступ до Self і лідерство Self',
      },
      'ifs:polarizations-permission': {
        name: 'Поляризації й дозвіл захисників',
      },
      'ifs:burdens-unburdening': {
        name: 'Тягарі й звільнення',
      },
      'schema_therapy:active-schemas-modes': {
        name: 'Активні схеми й режими',
      },
      'schema_therapy:coping-styles': {
        name: 'Копінг-стилі',
      },
      'schema_therapy:needs-schema-origins': {
        name: 'Потреби й витоки схем',
      },
      'schema_therapy:measures-transference-ysq': {
        name: 'Шкали й перенесення (YSQ/SMI)',
      },
      'gestalt:figure-awareness': {
        name: 'Фігура й усвідомлення',
      },
      'gestalt:contact-boundary': {
        name: 'Контакт і переривання контакту',
      },
      'gestalt:experiments-unfinished': {
        name: 'Експерименти й незавершене',
      },
      'gestalt:dialogue-field': {
        name: 'Діалог і поле: що між нами',
      },
      'person_centered:core-conditions': {
        name: 'Базові умови й відгук клієнта',
      },
      'person_centered:incongruence-conditions-of-worth': {
        name: 'Неконгруентність і умови цінності',
      },
      'person_centered:actualizing-tendency': {
        name: 'Актуалізувальна тенденція',
      },
      'person_centered:locus-process-movement': {
        name: 'Локус оцінки й рух у процесі',
      },
      'existential:givens-anxiety': {
        name: 'Даності й екзистенційна тривога',
      },
      'existential:meaning-purpose': {
        name: 'Сенс, цінності й мета',
      },
      'existential:freedom-responsibility': {
        name: 'Свобода, вибір і відповідальність',
      },
      'existential:four-worlds-being': {
        name: 'Чотири світи й буття-у-світі',
      },
      'systemic:circular-patterns': {
        name: 'Циркулярні патерни взаємодії',
      },
      'systemic:structure-roles-boundaries': {
        name: 'Структура, ролі й межі',
      },
      'systemic:intergenerational-genogram': {
        name: 'Міжпоколінні патерни й генограма',
      },
      'systemic:hypotheses-reframes': {
        name: 'Системні гіпотези й рефреймінг',
      },
      'narrative:dominant-story': {
        name: 'Домінантна (проблемна) історія',
      },
      'narrative:externalization': {
        name: 'Екстерналізація проблеми',
      },
      'narrative:unique-outcomes': {
        name: 'Унікальні епізоди й переписування',
      },
      'narrative:preferred-story-identity': {
        name: 'Бажана історія та ідентичність',
      },
      'solution_focused:preferred-future': {
        name: 'Бажане майбутнє',
      },
      'solution_focused:exceptions-resources': {
        name: 'Винятки, ресурси й подолання',
      },
      'solution_focused:scaling-progress': {
        name: 'Шкали й прогрес (0–10)',
      },
      'solution_focused:small-next-step': {
        name: 'Маленькі наступні кроки',
      },
      'compassion_focused:three-systems': {
        name: 'Три системи регуляції',
      },
      'compassion_focused:shame-self-criticism': {
        name: 'Сором і самокритика',
      },
      'compassion_focused:flows-fears': {
        name: 'Потоки співчуття та страхи',
      },
      'compassion_focused:compassionate-self': {
        name: 'Співчутливе я та практики',
      },
      'integrative:working-formulation': {
        name: 'Робоча концептуалізація',
      },
      'integrative:stage-of-change': {
        name: 'Стадія змін',
      },
      'integrative:integration-map': {
        name: 'Мапа інтеграції',
      },
      'integrative:common-factors-fit': {
        name: 'Загальні чинники й відповідність',
      },
      'psychoanalytic:unconscious-conflicts-drives': {
        name: 'Несвідомі конфлікти й потяги',
      },
      'psychoanalytic:transference-resistance': {
        name: 'Перенесення й опір',
      },
      'psychoanalytic:dreams-free-association': {
        name: 'Сновидіння й вільні асоціації',
      },
      'psychoanalytic:defenses-repetition': {
        name: 'Захисти й повторення',
      },
      'psychoanalytic:working-through': {
        name: 'Опрацювання',
      },
      'somatic:arousal-regulation': {
        name: 'Збудження й регуляція нервової системи',
      },
      'somatic:felt-sense-interoception': {
        name: 'Тілесне відчуття й інтероцепція',
      },
      'somatic:resources-completion': {
        name: 'Ресурси, орієнтування й завершення',
      },
      'somatic:regulation-capacity-trend': {
        name: 'Здатність до саморегуляції (динаміка)',
      },
      'mindfulness_based:practice-engagement': {
        name: 'Практика й залученість',
      },
      'mindfulness_based:decentering-relation': {
        name: 'Децентрація й ставлення до досвіду',
      },
      'mindfulness_based:autopilot-presence': {
        name: 'Автопілот і присутність',
      },
      'mindfulness_based:relapse-signature': {
        name: 'Ознаки рецидиву й мудра відповідь',
      },
      'motivational_interviewing:change-sustain-talk': {
        name: 'Мова змін і мова збереження',
      },
      'motivational_interviewing:ambivalence-decisional-balance': {
        name: 'Амбівалентність і баланс рішень',
      },
      'motivational_interviewing:importance-confidence-readiness': {
        name: 'Важливість, упевненість, готовність (0–10)',
      },
      'motivational_interviewing:commitment-mobilizing': {
        name: 'Зобов’язання й мобілізувальна мова',
      },
      'motivational_interviewing:engagement-spirit': {
        name: 'Залучення й дух МІ',
      },
      'ipt:interpersonal-focus-area': {
        name: 'Міжособистісна фокусна область',
      },
      'ipt:symptom-event-link': {
        name: 'Зв’язок симптомів і подій',
      },
      'ipt:communication-support': {
        name: 'Спілкування, стосунки й підтримка',
      },
      'ipt:symptom-flexibility-trend': {
        name: 'Динаміка симптомів і міжособистісних змін',
      },
      'jungian:complexes': {
        name: 'Комплекси й афект',
      },
      'jungian:archetypes-symbols': {
        name: 'Архетипи, символи й сновидіння',
      },
      'jungian:individuation-shadow': {
        name: 'Індивідуація й Тінь',
      },
      'jungian:transcendent-function': {
        name: 'Утримання протилежностей (трансцендентна функція)',
      },
      'art_therapy:image-process': {
        name: 'Образ і процес створення',
      },
      'art_therapy:symbolic-content': {
        name: 'Образи й символічний зміст',
      },
      'art_therapy:reflection-meaning': {
        name: 'Рефлексія й пошук сенсу',
      },
      'art_therapy:affect-in-work': {
        name: 'Афект через роботу',
      },
      'psychodrama:roles-scene': {
        name: 'Ролі, сцени й соціальний атом',
      },
      'psychodrama:enactment-catharsis': {
        name: 'Дія, техніки й катарсис',
      },
      'psychodrama:spontaneity-integration': {
        name: 'Спонтанність, розширення ролей та інтеграція',
      },
      'symboldrama:motif-imagery': {
        name: 'Мотиви й образи',
      },
      'symboldrama:affect-dynamics': {
        name: 'Афект і динаміка образів',
      },
      'symboldrama:resource': {
        name: 'Ресурс і регуляція',
      },
      'symboldrama:working-through': {
        name: 'Символічна трансформація й опрацювання',
      },
      'eot:image-of-emotion': {
        name: 'Образ емоції',
      },
      'eot:fixation-belief': {
        name: 'Переконання й фіксація в образі',
      },
      'eot:transformation-techniques': {
        name: 'Трансформація образу: техніки',
      },
      'eot:integration-appropriation': {
        name: 'Привласнення й стійкість змін',
      },
      'transactional_analysis:ego-states': {
        name: 'Его-стани',
      },
      'transactional_analysis:transactions-games': {
        name: 'Трансакції та ігри',
      },
      'transactional_analysis:script-drivers': {
        name: 'Життєвий сценарій і драйвери',
      },
      'transactional_analysis:strokes-autonomy': {
        name: 'Погладжування й автономія',
      },
      'coaching_icf:goals-outcomes': {
        name: 'Цілі й результати',
      },
      'coaching_icf:values-motivation': {
        name: 'Цінності й мотивація',
      },
      'coaching_icf:strengths-resources': {
        name: 'Сильні сторони й ресурси',
      },
      'coaching_icf:awareness-shifts': {
        name: 'Усвідомлення й зрушення',
      },
      'coaching_icf:self-discovery': {
        name: 'Що клієнт дізнається про себе',
      },
      'coaching_icf:obstacles-beliefs': {
        name: 'Перешкоди й обмежувальні переконання',
      },
      'coaching_icf:actions-accountability': {
        name: 'Дії та відповідальність',
      },
      'coaching_icf:next-session': {
        name: 'Наступна сесія',
      },
      'group_goal_100:participants-goals': {
        name: 'Учасники й цілі',
      },
      'group_goal_100:progress': {
        name: 'Прогрес за учасниками',
      },
      'group_goal_100:commitments': {
        name: 'Поточні зобов’язання та ставки',
      },
      'group_goal_100:obstacles': {
        name: 'Повторювані труднощі',
      },
      'group_goal_100:curriculum': {
        name: 'Пройдені теми й інструменти',
      },
      'group_goal_100:group-dynamics': {
        name: 'Групова динаміка',
      },
    },
    menu: 'Дії з портретом',
    regenerate: 'Оновити',
    stop: 'Зупинити',
    exportPdf: 'Експорт у PDF',
    exportMarkdown: 'Експорт у Markdown',
    noSources: 'Спершу додайте файли або сесії.',
    inProgress: 'Нотатка вже оновлюється — нові дані з’являться за хвилину.',
    notReady: 'Нотатка ще не готова.',
    generateFailed: 'Не вдалося створити нотатку. Спробуйте ще раз.',
    updated: '{name}: нотатку оновлено.',
    restored: 'Попередню версію відновлено',
    saving: 'Збереження…',
    saved: 'Збережено',
    review: 'Перевірити',
    reviewTitle: 'Якість: {quality} · Достовірність: {faithfulness}',
    earlier: 'Раніше · {count}',
    notHeardSince: 'Не звучало з {month} · {n} міс. тому',
    addPoint: 'Додати пункт…',
    editPoint: 'Змінити пункт',
    deletePoint: 'Видалити пункт',
    pointDeleted: 'Пункт видалено',
    copySection: 'Скопіювати розділ',
    sectionCopied: 'Розділ скопійовано',
    sectionMenu: 'Дії з розділом',
    makeNarrow: 'Зробити вузьким',
    makeWide: 'На всю ширину',
    hide: 'Приховати',
    layoutFailed: 'Не вдалося зберегти розкладку. Спробуйте ще раз.',
    addOther: 'Додати інший розділ',
    addTitle: 'Додати розділ',
    addText: 'Оберіть, що ще показувати в портреті. Розділ з’явиться в кінці, його можна перемістити.',
    addSearch: 'Знайти розділ',
    all: 'Усі {n}',
    universal: 'Загальні {n}',
    nothingFound: 'Нічого не знайдено',
    nothingFoundHint: 'Спробуйте інше слово або оберіть «Усі».',
    emptyTitle: 'Портрет з’явиться після першого запису',
    emptyText: 'Це зведення по клієнту загалом: запит, ключові теми та динаміка. Vantor будує його за вашими сесіями й оновлює після кожної нової. Достатньо одного запису або завантаженого файлу.',
    preparingTitle: 'Готуємо портрет клієнта',
    preparingText: 'Обробляємо першу сесію. Розділи портрета з’являться автоматично.',
    updating: 'Оновлюємо портрет за новою сесією…',
    aboutMinute: '~1 хв',
    sourcesTruncated: 'Портрет урахував не всі матеріали: частина джерел перевищила ліміт обробки.',
    noteTitle: 'Нотатка',
    copySummary: 'Скопіювати зведення',
    copied: 'Скопійовано',
    copyFailed: 'Не вдалося скопіювати нотатку.',
    noteField: 'Нотатка про клієнта',
    noteSaved: 'Збережено',
    exportEmpty: 'Нотатка з’явиться після першої сесії. Її можна написати й самостійно.',
    levels: {
      deep: 'Глибинне',
      intermediate: 'Проміжне',
      risk: 'Ризик',
      resource: 'Ресурс',
    },
    placeholders: [
      'Краткий контекст',
      'Ключевые темы',
      'Повторяющиеся паттерны',
      'Цели и потребности',
      'Что помогает',
      'Риски и ограничения',
      'Что проверить на следующей сессии',
    ],
  },
  files: {
    upload: 'Завантажити',
    emptyTitle: 'Додайте матеріали клієнта',
    emptyText: 'Завантажте минулі сесії, нотатки, анкети або транскрипти. Vantor урахує їх у портреті клієнта.',
    chooseFiles: 'Обрати файли',
    dropHere: 'Перетягніть файли сюди',
    statuses: {
      uploading: 'Завантаження',
      ready_for_processing: 'Готовий',
      processing: 'Обробка',
      submitting: 'Обробка',
      awaiting_transcript: 'Розшифровка',
      finalizing: 'Завершення',
      failed: 'Потрібен повтор',
      failed_terminal: 'Не оброблено',
      processed: 'Готово',
    },
    local: {
      compressing: 'Стиснення…',
      compress_failed: 'Не вдалося видобути звук із цього файлу.',
      pending_audio: 'Зробіть сесією або залиште файлом',
      rejected_type: 'Непідтримуваний тип файлу',
      too_large: 'Файл завеликий для цього типу',
      uploading: 'Завантаження… {percent}%',
      connection_lost: 'Завантаження зупинилося. Перевірте з’єднання і спробуйте ще раз.',
    },
    failureReasons: {
      notFound: 'Файл не знайдено. Завантажте його знову.',
      mime: 'Цей тип файлу не підтримується. Завантажте pdf, txt, docx, doc, csv, mp3, m4a, wav, jpg або png.',
      sizeChanged: 'Розмір файлу змінився під час завантаження. Завантажте його знову.',
      tooLarge: 'Файл завеликий для цього типу.',
      tooLong: 'Запис задовгий. Підтримка довгих записів незабаром з’явиться.',
      sttOurs: 'Не вдалося розшифрувати аудіо — це збій на нашому боці, і ми вже про нього знаємо. Якщо повтор не допоможе, напишіть розробнику.',
      sttRetry: 'Не вдалося розшифрувати аудіо. Спробуйте завантажити його знову.',
      generic: 'Завантаження не вдалося. Завантажте файл знову.',
      finalize: 'Файл завантажено, але перевірка не завершилася. Спробуйте ще раз.',
      unsupportedProcessor: 'Цей тип файлу поки не можна обробити.',
      route: 'Файл завантажено, але обробка не почалася. Спробуйте ще раз.',
      network: 'Не вдалося завершити завантаження. Перевірте з’єднання і спробуйте ще раз.',
      expired: 'Сесія входу закінчилася. Увійдіть знову й повторіть.',
    },
    estimate: '~{n} хв',
    qualityReview: 'Матеріал варто перевірити',
    qualityFlags: {
      system_audio_missing: 'Звук дзвінка не записано',
      mic_clipping: 'Перевантаження мікрофона',
      high_echo_leakage: 'Мікрофон уловив луну',
      low_mic_level: 'Мікрофон звучить тихо',
      aec_failed: 'Луну не вдалося приглушити',
      overlap_detected: 'Голоси накладаються',
      low_confidence_transcript: 'Транскрипт варто перевірити',
      transcript_summary_truncated: 'Резюме зроблено за скороченим транскриптом',
    },
    createSession: 'Створити сесію',
    keepAsFile: 'Залишити файлом',
    createTitle: 'Створити сесію',
    createText: 'Оберіть дату, коли відбулася ця сесія. Vantor урахує її в хронології клієнта.',
    sessionDate: 'Дата сесії',
    futureDate: 'Дата сесії не може бути в майбутньому.',
    cancel: 'Скасувати',
    cancelUpload: 'Скасувати завантаження {fileName}',
    checkAgain: 'Перевірити знову: {fileName}',
    processAgain: 'Обробити знову: {fileName}',
    retry: 'Перевірити знову',
    delete: 'Видалити {fileName}',
    deleted: 'Файл видалено.',
    undo: 'Скасувати',
    deleteFailed: 'Не вдалося видалити файл. Список оновлено.',
    sentForProcessing: 'Файл надіслано на обробку.',
    backgroundUpload: 'Завантаження продовжиться у фоні — вікно можна закрити.',
    keepTabOpen: 'Не закривайте вкладку, доки завантаження не завершиться.',
  },
  tests: {
    allTopics: 'Усі {n}',
    noMethods: 'У профілі немає методів, тому показано всі тести. Додайте свої методи, щоб бачити тести для них.',
    chartTitle: 'Як змінювався результат',
    chartSince: 'З {date} результат змінився з {first} до {last} з {max}.',
    cutoff: 'Пунктир: поріг {n} балів.',
    topics: {
      mood: 'Настрій',
      anx: 'Тривога',
      self: 'Самооцінка',
      rel: 'Стосунки',
      focus: 'Увага',
      emo: 'Емоції',
      trauma: 'Травма',
      pers: 'Особистість',
      sleep: 'Сон і стрес',
      use: 'Залежності',
      food: 'Харчова поведінка',
    },
    send: 'Надіслати тест',
    sendText: '{name} отримає посилання. Результат з’явиться на вкладці «Тести».',
    search: 'Знайти тест або шкалу',
    questions: '{n} запитань · близько {m} хв',
    nothingFound: 'Нічого не знайдено',
    nothingFoundHint: 'Спробуйте інше слово або код шкали, наприклад PHQ-9.',
    tooMany: 'Забагато посилань за годину. Спробуйте пізніше.',
    linkFailed: 'Не вдалося створити посилання. Спробуйте ще раз.',
    language: 'Мова тесту',
    copy: 'Скопіювати',
    copied: 'Скопійовано',
    copyFailed: 'Не вдалося скопіювати посилання.',
    help: 'Надішліть посилання клієнту в месенджері або поштою. Воно діє до {date} і закривається після відповіді.',
    linkSent: 'Посилання надіслано',
    copyFirst: 'Спершу скопіюйте посилання й надішліть його клієнту.',
    loadFailed: 'Не вдалося завантажити тести.',
    retry: 'Повторити',
    emptyTitle: 'Надішліть клієнту перший тест',
    emptyText: 'Коли клієнт відповість, тут з’являться бали та відповіді. Після кількох проходжень буде видно, як змінюється результат.',
    choose: 'Обрати тест',
    awaiting: 'чекає на відповідь',
    sentUntil: 'Надіслано {sent} · до {until}',
    expired: 'посилання прострочене',
    sentExpired: 'Надіслано {sent} · прострочено {expired}, відповіді немає',
    copyLink: 'Скопіювати посилання',
    deleteLink: 'Видалити посилання',
    deleteLinkTitle: 'Видалити посилання на {scale}?',
    deleteLinkText: 'Клієнт більше не зможе пройти тест за ним і побачить «Посилання закрите».',
    sendAgain: 'Надіслати знову',
    new: 'нове',
    itemMarked: 'позначено пункт {n}',
    writeFailed: 'Не вийшло. Спробуйте ще раз.',
    allTests: 'Усі тести',
    resultTitle: '{scale}, {date}',
    of: 'з {max}',
    noChange: 'без змін',
    vsPrevious: '{delta} до минулого',
    notable: 'помітна зміна',
    level: 'Рівень: {name}',
    previous: 'Минулий результат: {score} з {max}, {date}.',
    firstTime: 'Тест пройдено вперше.',
    answers: 'Відповіді за пунктами',
    reversed: 'зворотний пункт',
    deleteResult: 'Видалити результат',
    deleteResultTitle: 'Видалити результат?',
    deleteResultText: 'Бали й відповіді клієнта буде стерто з картки та із сервера. Це не можна скасувати.',
    notFound: 'Результат не знайдено. Можливо, його видалили.',
    cancel: 'Скасувати',
    delete: 'Видалити',
    titles: {
      phq9: 'Тест на депресію',
      rses: 'Тест самооцінки',
      gad7: 'Тест на тривогу',
      asrs: 'Тест на СДУГ у дорослих',
    },
    scales: {
      phq9: 'PHQ-9',
      rses: 'Шкала Розенберга',
      gad7: 'GAD-7',
      asrs: 'ASRS-6',
    },
    levels: {
      phq9: [
        'мінімальний',
        'легкий',
        'помірний',
        'помірно тяжкий',
        'тяжкий',
      ],
      rses: [
        'нижче звичайного діапазону',
        'у звичайному діапазоні',
        'високий',
      ],
      gad7: [
        'мінімальний',
        'легкий',
        'помірний',
        'тяжкий',
      ],
      asrs: [
        'нижче порогу скринінгу',
        'вище порогу скринінгу',
      ],
    },
  },
};
