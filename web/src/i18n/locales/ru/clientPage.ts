import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

export const clientPage: ClientPageStrings = {
  metaTitle: '{clientName} - Vantor',
  states: {
    setupRequired: 'Vantor ещё не настроен.',
    signIn: 'Войдите, чтобы открыть этого клиента.',
    error: 'Не удалось загрузить клиента.',
    profileMissing: 'Сначала заполните профиль.',
    missing: 'Клиент не найден.',
  },
  tabs: {
    sessions: 'Сессии',
    overview: 'Портрет',
    tests: 'Тесты',
    files: 'Файлы',
  },
  header: {
    edit: 'Изменить клиента',
    contacts: 'Контакты',
    startSession: 'Начать сессию',
    startShortcut: 'Начать с клиентом · Ctrl+Shift+R',
    archive: 'В архив',
    restore: 'Вернуть из архива',
    archived: 'В архиве',
    archivedToast: 'Клиент перенесён в архив.',
    restoredToast: 'Клиент возвращён из архива.',
    undo: 'Отменить',
    saveFailed: 'Не удалось сохранить изменения.',
    copiedNumber: 'Номер скопирован',
  },
  editor: {
    title: 'Изменить клиента',
    name: 'Имя',
    nameRequired: 'Введите имя клиента.',
    note: 'Заметка о клиенте',
    phone: 'Телефон',
    whatsapp: 'WhatsApp',
    telegram: 'Telegram',
  },
  notes: {
    title: 'Заметки терапевта',
    fromTelegram: 'из Telegram',
    forwarded: 'переслано',
    showAll: 'Показать все ({n})',
    showLess: 'Свернуть',
    delete: 'Удалить заметку',
    deleteFailed: 'Не удалось удалить заметку',
  },
  sessions: {
    since: {
      one: '{count} сессия с {since}',
      few: '{count} сессии с {since}',
      many: '{count} сессий с {since}',
      other: '{count} сессии с {since}',
    },
    emptyTitle: 'Добавьте первую сессию',
    emptyText: 'По записи Vantor подготовит транскрипт, резюме и сводку по клиенту.',
    uploadRecording: 'Загрузить запись',
    showMore: 'Показать ещё',
    minutes: '{count} мин',
    untitled: 'Сессия без названия',
    recording: 'Запись сессии',
    pills: {
      uploading: 'Загрузка',
      transcribing: 'Расшифровка',
      analyzing: 'Анализ',
      moving: 'Перенос',
      error: 'Ошибка загрузки',
    },
    retry: 'Повторить',
    menu: 'Действия с сессией',
    rename: 'Переименовать',
    changeClient: 'Сменить клиента',
    delete: 'Удалить сессию',
    renameTitle: 'Переименовать сессию',
    renameText: 'Название видите только вы.',
    renameField: 'Название сессии',
    save: 'Сохранить',
    cancel: 'Отмена',
    renameFailed: 'Не удалось переименовать. Попробуйте ещё раз.',
    changeTitle: 'Сменить клиента',
    changeSearch: 'Найти клиента',
    changeEmpty: 'Клиенты не найдены',
    moveFailed: 'Не удалось перенести сессию. Попробуйте ещё раз.',
    moved: 'Сессия перенесена: {name}',
    deleteTitle: 'Удалить эту сессию?',
    deleteText: 'Резюме, транскрипт и аудио этой сессии будут удалены безвозвратно.',
    deleteConfirm: 'Удалить',
    deleted: 'Сессия удалена.',
    deleteFailed: 'Не удалось удалить сессию. Список обновлён.',
    audioDeleted: 'Аудио этой сессии удалено, поэтому её нельзя обработать заново.',
    retryFailed: 'Не удалось запустить обработку сессии.',
    retryStarted: 'Обработка сессии запущена.',
  },
  overview: {
    reportFormats: {
      titles: {
        soap: 'Заметка SOAP',
        dap: 'Заметка DAP',
        birp: 'Заметка BIRP',
        girp: 'Заметка GIRP',
        pie: 'Заметка PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Анализ SORKC',
      },
      sections: {
        soap: [['S', 'Субъективные данные'], ['O', 'Объективные данные'], ['A', 'Оценка'], ['P', 'План']],
        dap: [['D', 'Данные'], ['A', 'Оценка'], ['P', 'План']],
        birp: [['B', 'Поведение'], ['I', 'Вмешательство'], ['R', 'Реакция'], ['P', 'План']],
        girp: [['G', 'Цель'], ['I', 'Вмешательство'], ['R', 'Реакция'], ['P', 'План']],
        pie: [['P', 'Проблема'], ['I', 'Вмешательство'], ['E', 'Оценка результата']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Формат заметки',
      menuGroupCountry: 'Форматы по странам',
      countries: {
        evolucao: 'Бразилия · Res. CFP 001/2009',
        verlauf: 'Германия · рекомендация PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
    blocks: {
      risks: {
        name: 'Риски',
        description: 'Скрининг и сигналы из транскрипта; красный статус ставит только терапевт.',
      },
      'last-agreements': {
        name: 'Договорённости прошлой сессии',
        description: 'Открытые договорённости и план из заметки прошлой сессии.',
      },
      'where-we-are-now': {
        name: 'Где мы сейчас',
        description: 'Срез последних 3–5 сессий: тема, ключевой момент, траектория.',
      },
      'sensitivity-zones': {
        name: 'Чувствительные зоны',
        description: 'Триггеры и текущие реакции, чего не делать.',
      },
      'speech-thought-observations': {
        name: 'Особенности речи и мышления',
        description: 'Сигнальный блок: заметные особенности формы речи с дословными примерами. Обычно пуст.',
      },
      medications: {
        name: 'Препараты',
        description: 'Препараты, сон, соматика, связь с психиатром.',
      },
      'involvement-alliance': {
        name: 'Вовлечённость',
        description: 'Индикатор альянса: переносы, опоздания, разрывы, молчание на входе.',
      },
      'session-focus': {
        name: 'Фокус сессии',
        description: 'Одно предложение — что держать в голове на встрече.',
      },
      'open-loops': {
        name: 'Незакрытые темы',
        description: 'Незавершённые темы, обещания, прерванные переживания.',
      },
      'who-is-this-person': {
        name: 'Кто этот человек',
        description: 'Краткий контекст, запрос и предыстория.',
      },
      'before-session': {
        name: 'Перед сессией',
        description: 'Чек-лист на 3 минуты; что проверить на следующей сессии.',
      },
      'client-language': {
        name: 'Язык клиента',
        description: 'Дословные цитаты — слова, которыми клиент описывает свой опыт.',
      },
      'my-notes': {
        name: 'Мои заметки',
        description: 'Личное: гипотезы, контрперенос. Не создаётся ИИ.',
      },
      'cbt:cognitive-profile': {
        name: 'Когнитивный профиль',
      },
      'cbt:thought-diary-experiments': {
        name: 'Дневник мыслей и эксперименты',
      },
      'cbt:measures-treatment-plan': {
        name: 'Шкалы и план терапии',
      },
      'act:values-committed-action': {
        name: 'Ценности и осознанные действия',
      },
      'act:fusion-avoidance': {
        name: 'Слияние и избегание',
      },
      'act:present-moment-self': {
        name: 'Настоящий момент, разделение и я-как-контекст',
      },
      'act:workability-flexibility': {
        name: 'Работоспособность и психологическая гибкость',
      },
      'psychodynamic:ccrt-pattern': {
        name: 'Отношенческий паттерн (CCRT)',
      },
      'psychodynamic:defenses-resistance': {
        name: 'Защиты и сопротивление',
      },
      'psychodynamic:transference-countertransference': {
        name: 'Перенос и контрперенос',
      },
      'psychodynamic:conflict-affect-focus': {
        name: 'Центральный конфликт, аффект и проработка',
      },
      'dbt:target-hierarchy-diary': {
        name: 'Иерархия мишеней и карточка дневника',
      },
      'dbt:skills-modules': {
        name: 'Навыки по 4 модулям',
      },
      'dbt:chains-vulnerability': {
        name: 'Цепочки и факторы уязвимости',
      },
      'dbt:dialectic-crisis': {
        name: 'Диалектика и кризисный репертуар',
      },
      'emdr:target-cognitions': {
        name: 'Мишени и когниции (NC/PC, SUD/VoC)',
      },
      'emdr:reprocessing-bls': {
        name: 'Переработка и БЛС',
      },
      'emdr:resourcing-stabilization': {
        name: 'Ресурсирование и стабилизация',
      },
      'emdr:phase-progress': {
        name: 'Фаза и динамика (SUD↓/VoC↑)',
      },
      'ifs:parts-protectors': {
        name: 'Части и их защитная роль',
      },
      'ifs:self-access': {
        name: 'Доступ к Self и лидерство Self',
      },
      'ifs:polarizations-permission': {
        name: 'Поляризации и разрешение защитников',
      },
      'ifs:burdens-unburdening': {
        name: 'Бремена и освобождение',
      },
      'schema_therapy:active-schemas-modes': {
        name: 'Активные схемы и режимы',
      },
      'schema_therapy:coping-styles': {
        name: 'Копинг-стили',
      },
      'schema_therapy:needs-schema-origins': {
        name: 'Потребности и истоки схем',
      },
      'schema_therapy:measures-transference-ysq': {
        name: 'Шкалы и перенос (YSQ/SMI)',
      },
      'gestalt:figure-awareness': {
        name: 'Фигура и осознавание',
      },
      'gestalt:contact-boundary': {
        name: 'Контакт и прерывания контакта',
      },
      'gestalt:experiments-unfinished': {
        name: 'Эксперименты и незавершённое',
      },
      'gestalt:dialogue-field': {
        name: 'Диалог и поле: что между нами',
      },
      'person_centered:core-conditions': {
        name: 'Базовые условия и отклик клиента',
      },
      'person_centered:incongruence-conditions-of-worth': {
        name: 'Неконгруэнтность и условия ценности',
      },
      'person_centered:actualizing-tendency': {
        name: 'Актуализирующая тенденция',
      },
      'person_centered:locus-process-movement': {
        name: 'Локус оценки и движение в процессе',
      },
      'existential:givens-anxiety': {
        name: 'Данности и экзистенциальная тревога',
      },
      'existential:meaning-purpose': {
        name: 'Смысл, ценности и цель',
      },
      'existential:freedom-responsibility': {
        name: 'Свобода, выбор и ответственность',
      },
      'existential:four-worlds-being': {
        name: 'Четыре мира и бытие-в-мире',
      },
      'systemic:circular-patterns': {
        name: 'Циркулярные паттерны взаимодействия',
      },
      'systemic:structure-roles-boundaries': {
        name: 'Структура, роли и границы',
      },
      'systemic:intergenerational-genogram': {
        name: 'Межпоколенческие паттерны и генограмма',
      },
      'systemic:hypotheses-reframes': {
        name: 'Системные гипотезы и рефрейминг',
      },
      'narrative:dominant-story': {
        name: 'Доминирующая (проблемная) история',
      },
      'narrative:externalization': {
        name: 'Экстернализация проблемы',
      },
      'narrative:unique-outcomes': {
        name: 'Уникальные эпизоды и пересочинение',
      },
      'narrative:preferred-story-identity': {
        name: 'Предпочитаемая история и идентичность',
      },
      'solution_focused:preferred-future': {
        name: 'Желаемое будущее',
      },
      'solution_focused:exceptions-resources': {
        name: 'Исключения, ресурсы и совладание',
      },
      'solution_focused:scaling-progress': {
        name: 'Шкалы и прогресс (0–10)',
      },
      'solution_focused:small-next-step': {
        name: 'Маленькие следующие шаги',
      },
      'compassion_focused:three-systems': {
        name: 'Три системы регуляции',
      },
      'compassion_focused:shame-self-criticism': {
        name: 'Стыд и самокритика',
      },
      'compassion_focused:flows-fears': {
        name: 'Потоки сострадания и страхи',
      },
      'compassion_focused:compassionate-self': {
        name: 'Сострадающее я и практики',
      },
      'integrative:working-formulation': {
        name: 'Рабочая концептуализация',
      },
      'integrative:stage-of-change': {
        name: 'Стадия изменений',
      },
      'integrative:integration-map': {
        name: 'Карта интеграции',
      },
      'integrative:common-factors-fit': {
        name: 'Общие факторы и соответствие',
      },
      'psychoanalytic:unconscious-conflicts-drives': {
        name: 'Бессознательные конфликты и влечения',
      },
      'psychoanalytic:transference-resistance': {
        name: 'Перенос и сопротивление',
      },
      'psychoanalytic:dreams-free-association': {
        name: 'Сновидения и свободные ассоциации',
      },
      'psychoanalytic:defenses-repetition': {
        name: 'Защиты и повторение',
      },
      'psychoanalytic:working-through': {
        name: 'Проработка',
      },
      'somatic:arousal-regulation': {
        name: 'Возбуждение и регуляция нервной системы',
      },
      'somatic:felt-sense-interoception': {
        name: 'Телесное ощущение и интероцепция',
      },
      'somatic:resources-completion': {
        name: 'Ресурсы, ориентировка и завершение',
      },
      'somatic:regulation-capacity-trend': {
        name: 'Способность к саморегуляции (динамика)',
      },
      'mindfulness_based:practice-engagement': {
        name: 'Практика и вовлечённость',
      },
      'mindfulness_based:decentering-relation': {
        name: 'Децентрация и отношение к опыту',
      },
      'mindfulness_based:autopilot-presence': {
        name: 'Автопилот и присутствие',
      },
      'mindfulness_based:relapse-signature': {
        name: 'Признаки рецидива и мудрый ответ',
      },
      'motivational_interviewing:change-sustain-talk': {
        name: 'Речь об изменениях и о сохранении',
      },
      'motivational_interviewing:ambivalence-decisional-balance': {
        name: 'Амбивалентность и баланс решений',
      },
      'motivational_interviewing:importance-confidence-readiness': {
        name: 'Важность, уверенность, готовность (0–10)',
      },
      'motivational_interviewing:commitment-mobilizing': {
        name: 'Обязательства и мобилизующая речь',
      },
      'motivational_interviewing:engagement-spirit': {
        name: 'Вовлечение и дух МИ',
      },
      'ipt:interpersonal-focus-area': {
        name: 'Межличностная фокусная область',
      },
      'ipt:symptom-event-link': {
        name: 'Связь симптомов и событий',
      },
      'ipt:communication-support': {
        name: 'Общение, отношения и поддержка',
      },
      'ipt:symptom-flexibility-trend': {
        name: 'Динамика симптомов и межличностных изменений',
      },
      'jungian:complexes': {
        name: 'Комплексы и аффект',
      },
      'jungian:archetypes-symbols': {
        name: 'Архетипы, символы и сновидения',
      },
      'jungian:individuation-shadow': {
        name: 'Индивидуация и Тень',
      },
      'jungian:transcendent-function': {
        name: 'Удержание противоположностей (трансцендентная функция)',
      },
      'art_therapy:image-process': {
        name: 'Образ и процесс создания',
      },
      'art_therapy:symbolic-content': {
        name: 'Образы и символическое содержание',
      },
      'art_therapy:reflection-meaning': {
        name: 'Рефлексия и поиск смысла',
      },
      'art_therapy:affect-in-work': {
        name: 'Аффект через работу',
      },
      'psychodrama:roles-scene': {
        name: 'Роли, сцены и социальный атом',
      },
      'psychodrama:enactment-catharsis': {
        name: 'Действие, техники и катарсис',
      },
      'psychodrama:spontaneity-integration': {
        name: 'Спонтанность, расширение ролей и интеграция',
      },
      'symboldrama:motif-imagery': {
        name: 'Мотивы и образы',
      },
      'symboldrama:affect-dynamics': {
        name: 'Аффект и динамика образов',
      },
      'symboldrama:resource': {
        name: 'Ресурс и регуляция',
      },
      'symboldrama:working-through': {
        name: 'Символическая трансформация и проработка',
      },
      'eot:image-of-emotion': {
        name: 'Образ эмоции',
      },
      'eot:fixation-belief': {
        name: 'Убеждение и фиксация в образе',
      },
      'eot:transformation-techniques': {
        name: 'Трансформация образа: техники',
      },
      'eot:integration-appropriation': {
        name: 'Присвоение и устойчивость изменений',
      },
      'transactional_analysis:ego-states': {
        name: 'Эго-состояния',
      },
      'transactional_analysis:transactions-games': {
        name: 'Трансакции и игры',
      },
      'transactional_analysis:script-drivers': {
        name: 'Жизненный сценарий и драйверы',
      },
      'transactional_analysis:strokes-autonomy': {
        name: 'Поглаживания и автономия',
      },
      'coaching_icf:goals-outcomes': {
        name: 'Цели и результаты',
      },
      'coaching_icf:values-motivation': {
        name: 'Ценности и мотивация',
      },
      'coaching_icf:strengths-resources': {
        name: 'Сильные стороны и ресурсы',
      },
      'coaching_icf:awareness-shifts': {
        name: 'Осознания и сдвиги',
      },
      'coaching_icf:self-discovery': {
        name: 'Что клиент узнаёт о себе',
      },
      'coaching_icf:obstacles-beliefs': {
        name: 'Препятствия и ограничивающие убеждения',
      },
      'coaching_icf:actions-accountability': {
        name: 'Действия и ответственность',
      },
      'coaching_icf:next-session': {
        name: 'Следующая сессия',
      },
      'group_goal_100:participants-goals': {
        name: 'Участники и цели',
      },
      'group_goal_100:progress': {
        name: 'Прогресс по участникам',
      },
      'group_goal_100:commitments': {
        name: 'Текущие обязательства и ставки',
      },
      'group_goal_100:obstacles': {
        name: 'Повторяющиеся трудности',
      },
      'group_goal_100:curriculum': {
        name: 'Пройденные темы и инструменты',
      },
      'group_goal_100:group-dynamics': {
        name: 'Групповая динамика',
      },
    },
    menu: 'Действия с портретом',
    regenerate: 'Обновить',
    stop: 'Остановить',
    exportPdf: 'Экспорт в PDF',
    exportMarkdown: 'Экспорт в Markdown',
    noSources: 'Сначала добавьте файлы или сессии.',
    inProgress: 'Заметка уже обновляется — новые данные появятся через минуту.',
    notReady: 'Заметка ещё не готова.',
    generateFailed: 'Не удалось создать заметку. Попробуйте ещё раз.',
    updated: '{name}: заметка обновлена.',
    restored: 'Предыдущая версия восстановлена',
    saving: 'Сохранение…',
    saved: 'Сохранено',
    review: 'Проверить',
    reviewTitle: 'Качество: {quality} · Достоверность: {faithfulness}',
    earlier: 'Ранее · {count}',
    notHeardSince: 'Не звучало с {month} · {n} мес. назад',
    addPoint: 'Добавить пункт…',
    editPoint: 'Изменить пункт',
    deletePoint: 'Удалить пункт',
    pointDeleted: 'Пункт удалён',
    copySection: 'Скопировать раздел',
    sectionCopied: 'Раздел скопирован',
    sectionMenu: 'Действия с разделом',
    makeNarrow: 'Сделать узким',
    makeWide: 'На всю ширину',
    hide: 'Скрыть',
    layoutFailed: 'Не удалось сохранить раскладку. Попробуйте ещё раз.',
    addOther: 'Добавить другой раздел',
    addTitle: 'Добавить раздел',
    addText: 'Выберите, что ещё показывать в портрете. Раздел появится в конце, его можно переместить.',
    addSearch: 'Найти раздел',
    all: 'Все {n}',
    universal: 'Общие {n}',
    nothingFound: 'Ничего не найдено',
    nothingFoundHint: 'Попробуйте другое слово или выберите «Все».',
    emptyTitle: 'Портрет появится после первой записи',
    emptyText: 'Это сводка по клиенту целиком: запрос, ключевые темы и динамика. Vantor строит её по вашим сессиям и обновляет после каждой новой. Достаточно одной записи или загруженного файла.',
    preparingTitle: 'Готовим портрет клиента',
    preparingText: 'Обрабатываем первую сессию. Разделы портрета появятся автоматически.',
    updating: 'Обновляем портрет по новой сессии…',
    aboutMinute: '~1 мин',
    sourcesTruncated: 'Портрет учёл не все материалы: часть источников превысила лимит обработки.',
    noteTitle: 'Заметка',
    copySummary: 'Скопировать сводку',
    copied: 'Скопировано',
    copyFailed: 'Не удалось скопировать заметку.',
    noteField: 'Заметка о клиенте',
    noteSaved: 'Сохранено',
    exportEmpty: 'Заметка появится после первой сессии. Её можно написать и самостоятельно.',
    levels: {
      deep: 'Глубинное',
      intermediate: 'Промежуточное',
      risk: 'Риск',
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
    upload: 'Загрузить',
    emptyTitle: 'Добавьте материалы клиента',
    emptyText: 'Загрузите прошлые сессии, заметки, анкеты или транскрипты. Vantor учтёт их в портрете клиента.',
    chooseFiles: 'Выбрать файлы',
    dropHere: 'Перетащите файлы сюда',
    statuses: {
      uploading: 'Загрузка',
      ready_for_processing: 'Готов',
      processing: 'Обработка',
      submitting: 'Обработка',
      awaiting_transcript: 'Расшифровка',
      finalizing: 'Завершение',
      failed: 'Нужен повтор',
      failed_terminal: 'Не обработан',
      processed: 'Готово',
    },
    local: {
      compressing: 'Сжатие…',
      compress_failed: 'Не удалось извлечь звук из этого файла.',
      pending_audio: 'Сделайте сессией или оставьте файлом',
      rejected_type: 'Неподдерживаемый тип файла',
      too_large: 'Файл слишком большой для этого типа',
      uploading: 'Загрузка… {percent}%',
      connection_lost: 'Загрузка остановилась. Проверьте подключение и попробуйте ещё раз.',
    },
    failureReasons: {
      notFound: 'Файл не найден. Загрузите его снова.',
      mime: 'Этот тип файла не поддерживается. Загрузите pdf, txt, docx, doc, csv, mp3, m4a, wav, jpg или png.',
      sizeChanged: 'Размер файла изменился во время загрузки. Загрузите его снова.',
      tooLarge: 'Файл слишком большой для этого типа.',
      tooLong: 'Запись слишком длинная. Поддержка длинных записей скоро появится.',
      sttOurs: 'Не удалось расшифровать аудио — это сбой на нашей стороне, и мы уже о нём знаем. Если повтор не поможет, напишите разработчику.',
      sttRetry: 'Не удалось расшифровать аудио. Попробуйте загрузить его снова.',
      generic: 'Загрузка не удалась. Загрузите файл снова.',
      finalize: 'Файл загружен, но проверка не завершилась. Попробуйте ещё раз.',
      unsupportedProcessor: 'Этот тип файла пока нельзя обработать.',
      route: 'Файл загружен, но обработка не началась. Попробуйте ещё раз.',
      network: 'Не удалось завершить загрузку. Проверьте подключение и попробуйте ещё раз.',
      expired: 'Сессия входа истекла. Войдите снова и повторите.',
    },
    estimate: '~{n} мин',
    qualityReview: 'Материал стоит проверить',
    qualityFlags: {
      system_audio_missing: 'Звук звонка не записан',
      mic_clipping: 'Перегрузка микрофона',
      high_echo_leakage: 'Микрофон уловил эхо',
      low_mic_level: 'Микрофон звучит тихо',
      aec_failed: 'Эхо не удалось подавить',
      overlap_detected: 'Голоса накладываются',
      low_confidence_transcript: 'Транскрипт стоит проверить',
      transcript_summary_truncated: 'Резюме сделано по сокращённому транскрипту',
    },
    createSession: 'Создать сессию',
    keepAsFile: 'Оставить файлом',
    createTitle: 'Создать сессию',
    createText: 'Выберите дату, когда прошла эта сессия. Vantor учтёт её в хронологии клиента.',
    sessionDate: 'Дата сессии',
    futureDate: 'Дата сессии не может быть в будущем.',
    cancel: 'Отмена',
    cancelUpload: 'Отменить загрузку {fileName}',
    checkAgain: 'Проверить снова: {fileName}',
    processAgain: 'Обработать снова: {fileName}',
    retry: 'Проверить снова',
    delete: 'Удалить {fileName}',
    deleted: 'Файл удалён.',
    undo: 'Отменить',
    deleteFailed: 'Не удалось удалить файл. Список обновлён.',
    sentForProcessing: 'Файл отправлен на обработку.',
    backgroundUpload: 'Загрузка продолжится в фоне — окно можно закрыть.',
    keepTabOpen: 'Не закрывайте вкладку, пока загрузка не закончится.',
  },
  tests: {
    allTopics: 'Все {n}',
    noMethods: 'В профиле нет методов, поэтому показаны все тесты. Добавьте свои методы, чтобы видеть тесты для них.',
    chartTitle: 'Как менялся результат',
    chartSince: 'С {date} результат изменился с {first} до {last} из {max}.',
    cutoff: 'Пунктир: порог {n} баллов.',
    topics: {
      mood: 'Настроение',
      anx: 'Тревога',
      self: 'Самооценка',
      rel: 'Отношения',
      focus: 'Внимание',
      emo: 'Эмоции',
      trauma: 'Травма',
      pers: 'Личность',
      sleep: 'Сон и стресс',
      use: 'Зависимости',
      food: 'Пищевое поведение',
    },
    send: 'Отправить тест',
    sendText: '{name} получит ссылку. Результат появится во вкладке «Тесты».',
    search: 'Найти тест или шкалу',
    questions: '{n} вопросов · около {m} мин',
    nothingFound: 'Ничего не найдено',
    nothingFoundHint: 'Попробуйте другое слово или код шкалы, например PHQ-9.',
    tooMany: 'Слишком много ссылок за час. Попробуйте позже.',
    linkFailed: 'Не удалось создать ссылку. Попробуйте ещё раз.',
    language: 'Язык теста',
    copy: 'Скопировать',
    copied: 'Скопировано',
    copyFailed: 'Не удалось скопировать ссылку.',
    help: 'Отправьте ссылку клиенту в мессенджере или по почте. Она действует до {date} и закрывается после ответа.',
    linkSent: 'Ссылка отправлена',
    copyFirst: 'Сначала скопируйте ссылку и отправьте её клиенту.',
    loadFailed: 'Не удалось загрузить тесты.',
    retry: 'Повторить',
    emptyTitle: 'Отправьте клиенту первый тест',
    emptyText: 'Когда клиент ответит, здесь появятся баллы и ответы. После нескольких прохождений будет видно, как меняется результат.',
    choose: 'Выбрать тест',
    awaiting: 'ждёт ответа',
    sentUntil: 'Отправлено {sent} · до {until}',
    expired: 'ссылка истекла',
    sentExpired: 'Отправлено {sent} · истекла {expired}, ответа нет',
    copyLink: 'Скопировать ссылку',
    deleteLink: 'Удалить ссылку',
    deleteLinkTitle: 'Удалить ссылку на {scale}?',
    deleteLinkText: 'Клиент больше не сможет пройти тест по ней и увидит «Ссылка закрыта».',
    sendAgain: 'Отправить снова',
    new: 'новое',
    itemMarked: 'отмечен пункт {n}',
    writeFailed: 'Не получилось. Попробуйте ещё раз.',
    allTests: 'Все тесты',
    resultTitle: '{scale}, {date}',
    of: 'из {max}',
    noChange: 'без изменений',
    vsPrevious: '{delta} к прошлому',
    notable: 'заметное изменение',
    level: 'Уровень: {name}',
    previous: 'Прошлый результат: {score} из {max}, {date}.',
    firstTime: 'Тест пройден впервые.',
    answers: 'Ответы по пунктам',
    reversed: 'обратный пункт',
    deleteResult: 'Удалить результат',
    deleteResultTitle: 'Удалить результат?',
    deleteResultText: 'Баллы и ответы клиента будут стёрты из карточки и с сервера. Это нельзя отменить.',
    notFound: 'Результат не найден. Возможно, его удалили.',
    cancel: 'Отмена',
    delete: 'Удалить',
    titles: {
      phq9: 'Тест на депрессию',
      rses: 'Тест самооценки',
      gad7: 'Тест на тревогу',
      asrs: 'Тест на СДВГ у взрослых',
    },
    scales: {
      phq9: 'PHQ-9',
      rses: 'Шкала Розенберга',
      gad7: 'GAD-7',
      asrs: 'ASRS-6',
    },
    levels: {
      phq9: [
        'минимальный',
        'лёгкий',
        'умеренный',
        'умеренно тяжёлый',
        'тяжёлый',
      ],
      rses: [
        'ниже обычного диапазона',
        'в обычном диапазоне',
        'высокий',
      ],
      gad7: [
        'минимальный',
        'лёгкий',
        'умеренный',
        'тяжёлый',
      ],
      asrs: [
        'ниже порога скрининга',
        'выше порога скрининга',
      ],
    },
  },
};
