import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

export const clientPage: ClientPageStrings = {
  metaTitle: '{clientName} - Vantor',
  states: {
    setupRequired: 'Vantor ist noch nicht eingerichtet.',
    signIn: 'Melden Sie sich an, um diesen Klienten zu öffnen.',
    error: 'Dieser Klient konnte nicht geladen werden.',
    profileMissing: 'Vervollständigen Sie zuerst Ihr Profil.',
    missing: 'Klient nicht gefunden.',
  },
  tabs: {
    sessions: 'Sitzungen',
    overview: 'Porträt',
    tests: 'Tests',
    files: 'Dateien',
  },
  header: {
    edit: 'Klient bearbeiten',
    contacts: 'Kontakte',
    startSession: 'Sitzung starten',
    startShortcut: 'Mit Klient starten · Strg+Umschalt+R',
    archive: 'Klient archivieren',
    restore: 'Klient wiederherstellen',
    archived: 'Archiviert',
    archivedToast: 'Klient archiviert.',
    restoredToast: 'Klient wiederhergestellt.',
    undo: 'Rückgängig',
    saveFailed: 'Änderungen konnten nicht gespeichert werden.',
    copiedNumber: 'Nummer kopiert',
  },
  editor: {
    title: 'Klient bearbeiten',
    name: 'Name',
    nameRequired: 'Geben Sie den Namen des Klienten ein.',
    note: 'Notiz zum Klienten',
    phone: 'Telefon',
    whatsapp: 'WhatsApp',
    telegram: 'Telegram',
  },
  notes: {
    title: 'Notizen der Therapeutin',
    fromTelegram: 'aus Telegram',
    forwarded: 'weitergeleitet',
    showAll: 'Alle anzeigen ({n})',
    showLess: 'Weniger anzeigen',
    delete: 'Notiz löschen',
    deleteFailed: 'Notiz konnte nicht gelöscht werden',
  },
  sessions: {
    since: {
      one: '{count} Sitzung seit {since}',
      other: '{count} Sitzungen seit {since}',
    },
    emptyTitle: 'Erste Sitzung hinzufügen',
    emptyText: 'Aus der Aufnahme erstellt Vantor Transkript, Zusammenfassung und Klientenüberblick.',
    uploadRecording: 'Aufnahme hochladen',
    showMore: 'Mehr anzeigen',
    minutes: '{count} Min.',
    untitled: 'Sitzung ohne Titel',
    recording: 'Sitzungsaufnahme',
    pills: {
      uploading: 'Wird hochgeladen',
      transcribing: 'Wird transkribiert',
      analyzing: 'Wird analysiert',
      moving: 'Wird verschoben',
      error: 'Hochladen fehlgeschlagen',
    },
    retry: 'Erneut versuchen',
    menu: 'Aktionen der Sitzung',
    rename: 'Umbenennen',
    changeClient: 'Klient wechseln',
    delete: 'Sitzung löschen',
    renameTitle: 'Sitzung umbenennen',
    renameText: 'Den Namen sehen nur Sie.',
    renameField: 'Name der Sitzung',
    save: 'Speichern',
    cancel: 'Abbrechen',
    renameFailed: 'Umbenennen fehlgeschlagen. Versuchen Sie es erneut.',
    changeTitle: 'Klient wechseln',
    changeSearch: 'Klient suchen',
    changeEmpty: 'Keine Klienten gefunden',
    moveFailed: 'Die Sitzung konnte nicht verschoben werden. Versuchen Sie es erneut.',
    moved: 'Sitzung verschoben: {name}',
    deleteTitle: 'Diese Sitzung löschen?',
    deleteText: 'Zusammenfassung, Transkript und Audio dieser Sitzung werden endgültig gelöscht.',
    deleteConfirm: 'Löschen',
    deleted: 'Sitzung gelöscht.',
    deleteFailed: 'Sitzung konnte nicht gelöscht werden. Die Liste wurde aktualisiert.',
    audioDeleted: 'Das Audio dieser Sitzung wurde gelöscht, daher kann sie nicht erneut verarbeitet werden.',
    retryFailed: 'Die Verarbeitung der Sitzung konnte nicht gestartet werden.',
    retryStarted: 'Verarbeitung der Sitzung gestartet.',
  },
  overview: {
    reportFormats: {
      titles: {
        soap: 'SOAP-Notiz',
        dap: 'DAP-Notiz',
        birp: 'BIRP-Notiz',
        girp: 'GIRP-Notiz',
        pie: 'PIE-Notiz',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'SORKC-Analyse',
      },
      sections: {
        soap: [['S', 'Subjektiv'], ['O', 'Objektiv'], ['A', 'Einschätzung'], ['P', 'Plan']],
        dap: [['D', 'Daten'], ['A', 'Einschätzung'], ['P', 'Plan']],
        birp: [['B', 'Verhalten'], ['I', 'Intervention'], ['R', 'Reaktion'], ['P', 'Plan']],
        girp: [['G', 'Ziel'], ['I', 'Intervention'], ['R', 'Reaktion'], ['P', 'Plan']],
        pie: [['P', 'Problem'], ['I', 'Intervention'], ['E', 'Bewertung']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Notizformat',
      menuGroupCountry: 'Formate nach Land',
      countries: {
        evolucao: 'Brasilien · Res. CFP 001/2009',
        verlauf: 'Deutschland · Empfehlung der PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
    blocks: {
      risks: {
        name: 'Risiken',
        description: 'Screening und Signale aus dem Transkript; nur die Therapeutin setzt einen roten Status.',
      },
      'last-agreements': {
        name: 'Vereinbarungen der letzten Sitzung',
        description: 'Offene Vereinbarungen und Plan aus der Notiz der letzten Sitzung.',
      },
      'where-we-are-now': {
        name: 'Wo wir gerade stehen',
        description: 'Momentaufnahme der letzten 3–5 Sitzungen: Thema, Schlüsselmoment, Verlauf.',
      },
      'sensitivity-zones': {
        name: 'Sensible Bereiche',
        description: 'Auslöser und aktuelle Reaktionen, was zu vermeiden ist.',
      },
      'speech-thought-observations': {
        name: 'Sprach- und Denkmuster',
        description: 'Signalblock: auffällige Phänomene der Sprachform mit wörtlichen Beispielen. Meist leer.',
      },
      medications: {
        name: 'Medikamente',
        description: 'Medikamente, Schlaf, Somatik, Absprache mit dem Psychiater.',
      },
      'involvement-alliance': {
        name: 'Engagement',
        description: 'Allianz-Barometer: Verschiebungen, Verspätungen, Brüche, Schweigen zu Beginn.',
      },
      'session-focus': {
        name: 'Fokus der Sitzung',
        description: 'Ein Satz – was beim Treffen im Blick bleiben soll.',
      },
      'open-loops': {
        name: 'Offene Fäden',
        description: 'Nicht abgeschlossene Themen, Versprechen, unterbrochene Erfahrungen.',
      },
      'who-is-this-person': {
        name: 'Wer diese Person ist',
        description: 'Kurzer Kontext, Anliegen und Vorgeschichte.',
      },
      'before-session': {
        name: 'Vor der Sitzung',
        description: 'Eine 3-Minuten-Checkliste; was in der nächsten Sitzung zu prüfen ist.',
      },
      'client-language': {
        name: 'Sprache des Klienten',
        description: 'Wörtliche Zitate – die Worte, mit denen der Klient sein Erleben beschreibt.',
      },
      'my-notes': {
        name: 'Meine Notizen',
        description: 'Privat: Hypothesen, Gegenübertragung. Nicht von KI erzeugt.',
      },
      'cbt:cognitive-profile': {
        name: 'Kognitives Profil',
      },
      'cbt:thought-diary-experiments': {
        name: 'Gedankentagebuch und Experimente',
      },
      'cbt:measures-treatment-plan': {
        name: 'Messungen und Behandlungsplan',
      },
      'act:values-committed-action': {
        name: 'Werte und engagiertes Handeln',
      },
      'act:fusion-avoidance': {
        name: 'Fusion und Vermeidung',
      },
      'act:present-moment-self': {
        name: 'Gegenwärtiger Moment, Defusion und Selbst als Kontext',
      },
      'act:workability-flexibility': {
        name: 'Funktionalität und psychische Flexibilität',
      },
      'psychodynamic:ccrt-pattern': {
        name: 'Beziehungsmuster (ZBKT)',
      },
      'psychodynamic:defenses-resistance': {
        name: 'Abwehr und Widerstand',
      },
      'psychodynamic:transference-countertransference': {
        name: 'Übertragung und Gegenübertragung',
      },
      'psychodynamic:conflict-affect-focus': {
        name: 'Zentraler Konflikt, Affekt und Durcharbeiten',
      },
      'dbt:target-hierarchy-diary': {
        name: 'Zielhierarchie und Tagebuchkarte',
      },
      'dbt:skills-modules': {
        name: 'Fertigkeiten der 4 Module',
      },
      'dbt:chains-vulnerability': {
        name: 'Verhaltensketten und Vulnerabilitätsfaktoren',
      },
      'dbt:dialectic-crisis': {
        name: 'Dialektik und Krisenrepertoire',
      },
      'emdr:target-cognitions': {
        name: 'Ziele und Kognitionen (NK/PK, SUD/VoC)',
      },
      'emdr:reprocessing-bls': {
        name: 'Prozessieren und bilaterale Stimulation',
      },
      'emdr:resourcing-stabilization': {
        name: 'Ressourcenarbeit und Stabilisierung',
      },
      'emdr:phase-progress': {
        name: 'Phase und Fortschritt (SUD↓/VoC↑)',
      },
      'ifs:parts-protectors': {
        name: 'Anteile und ihre Schutzfunktion',
      },
      'ifs:self-access': {
        name: 'Zugang zum Selbst und Selbstführung',
      },
      'ifs:polarizations-permission': {
        name: 'Polarisierungen und Erlaubnis der Beschützer',
      },
      'ifs:burdens-unburdening': {
        name: 'Bürden und Entlastung',
      },
      'schema_therapy:active-schemas-modes': {
        name: 'Aktive Schemata und Modi',
      },
      'schema_therapy:coping-styles': {
        name: 'Bewältigungsstile',
      },
      'schema_therapy:needs-schema-origins': {
        name: 'Bedürfnisse und Ursprünge der Schemata',
      },
      'schema_therapy:measures-transference-ysq': {
        name: 'Messungen und Übertragung (YSQ/SMI)',
      },
      'gestalt:figure-awareness': {
        name: 'Figur und Gewahrsein',
      },
      'gestalt:contact-boundary': {
        name: 'Kontakt und Kontaktunterbrechungen',
      },
      'gestalt:experiments-unfinished': {
        name: 'Experimente und Unerledigtes',
      },
      'gestalt:dialogue-field': {
        name: 'Dialog und Feld: was zwischen uns ist',
      },
      'person_centered:core-conditions': {
        name: 'Grundhaltungen und Resonanz des Klienten',
      },
      'person_centered:incongruence-conditions-of-worth': {
        name: 'Inkongruenz und Bewertungsbedingungen',
      },
      'person_centered:actualizing-tendency': {
        name: 'Aktualisierungstendenz',
      },
      'person_centered:locus-process-movement': {
        name: 'Ort der Bewertung und Bewegung im Prozess',
      },
      'existential:givens-anxiety': {
        name: 'Gegebenheiten und existenzielle Angst',
      },
      'existential:meaning-purpose': {
        name: 'Sinn, Werte und Ziel',
      },
      'existential:freedom-responsibility': {
        name: 'Freiheit, Wahl und Verantwortung',
      },
      'existential:four-worlds-being': {
        name: 'Vier Welten und In-der-Welt-Sein',
      },
      'systemic:circular-patterns': {
        name: 'Zirkuläre Interaktionsmuster',
      },
      'systemic:structure-roles-boundaries': {
        name: 'Struktur, Rollen und Grenzen',
      },
      'systemic:intergenerational-genogram': {
        name: 'Generationenmuster und Genogramm',
      },
      'systemic:hypotheses-reframes': {
        name: 'Systemische Hypothesen und Umdeutungen',
      },
      'narrative:dominant-story': {
        name: 'Dominante (Problem-)Geschichte',
      },
      'narrative:externalization': {
        name: 'Externalisierung des Problems',
      },
      'narrative:unique-outcomes': {
        name: 'Einzigartige Ereignisse und Neuschreiben',
      },
      'narrative:preferred-story-identity': {
        name: 'Bevorzugte Geschichte und Identität',
      },
      'solution_focused:preferred-future': {
        name: 'Gewünschte Zukunft',
      },
      'solution_focused:exceptions-resources': {
        name: 'Ausnahmen, Ressourcen und Bewältigung',
      },
      'solution_focused:scaling-progress': {
        name: 'Skalen und Fortschritt (0–10)',
      },
      'solution_focused:small-next-step': {
        name: 'Kleine nächste Schritte',
      },
      'compassion_focused:three-systems': {
        name: 'Drei Regulationssysteme',
      },
      'compassion_focused:shame-self-criticism': {
        name: 'Scham und Selbstkritik',
      },
      'compassion_focused:flows-fears': {
        name: 'Flüsse des Mitgefühls und Ängste',
      },
      'compassion_focused:compassionate-self': {
        name: 'Mitfühlendes Selbst und Übungen',
      },
      'integrative:working-formulation': {
        name: 'Arbeitsformulierung',
      },
      'integrative:stage-of-change': {
        name: 'Veränderungsstadium',
      },
      'integrative:integration-map': {
        name: 'Integrationskarte',
      },
      'integrative:common-factors-fit': {
        name: 'Gemeinsame Wirkfaktoren und Passung',
      },
      'psychoanalytic:unconscious-conflicts-drives': {
        name: 'Unbewusste Konflikte und Triebe',
      },
      'psychoanalytic:transference-resistance': {
        name: 'Übertragung und Widerstand',
      },
      'psychoanalytic:dreams-free-association': {
        name: 'Träume und freie Assoziation',
      },
      'psychoanalytic:defenses-repetition': {
        name: 'Abwehr und Wiederholung',
      },
      'psychoanalytic:working-through': {
        name: 'Durcharbeiten',
      },
      'somatic:arousal-regulation': {
        name: 'Erregung und Regulation des Nervensystems',
      },
      'somatic:felt-sense-interoception': {
        name: 'Felt Sense und Interozeption',
      },
      'somatic:resources-completion': {
        name: 'Ressourcen, Orientierung und Vervollständigung',
      },
      'somatic:regulation-capacity-trend': {
        name: 'Fähigkeit zur Selbstregulation (Verlauf)',
      },
      'mindfulness_based:practice-engagement': {
        name: 'Übungspraxis und Beteiligung',
      },
      'mindfulness_based:decentering-relation': {
        name: 'Dezentrierung und Verhältnis zur Erfahrung',
      },
      'mindfulness_based:autopilot-presence': {
        name: 'Autopilot und Präsenz',
      },
      'mindfulness_based:relapse-signature': {
        name: 'Rückfallsignatur und weise Antwort',
      },
      'motivational_interviewing:change-sustain-talk': {
        name: 'Veränderungs- und Beibehaltungssprache',
      },
      'motivational_interviewing:ambivalence-decisional-balance': {
        name: 'Ambivalenz und Entscheidungswaage',
      },
      'motivational_interviewing:importance-confidence-readiness': {
        name: 'Wichtigkeit, Zuversicht, Bereitschaft (0–10)',
      },
      'motivational_interviewing:commitment-mobilizing': {
        name: 'Selbstverpflichtung und mobilisierende Sprache',
      },
      'motivational_interviewing:engagement-spirit': {
        name: 'Beziehungsaufbau und MI-Haltung',
      },
      'ipt:interpersonal-focus-area': {
        name: 'Interpersoneller Fokusbereich',
      },
      'ipt:symptom-event-link': {
        name: 'Zusammenhang von Symptomen und Ereignissen',
      },
      'ipt:communication-support': {
        name: 'Kommunikation, Beziehungen und Unterstützung',
      },
      'ipt:symptom-flexibility-trend': {
        name: 'Symptomverlauf und interpersonelle Veränderung',
      },
      'jungian:complexes': {
        name: 'Komplexe und Affekt',
      },
      'jungian:archetypes-symbols': {
        name: 'Archetypen, Symbole und Träume',
      },
      'jungian:individuation-shadow': {
        name: 'Individuation und Schatten',
      },
      'jungian:transcendent-function': {
        name: 'Die Gegensätze halten (transzendente Funktion)',
      },
      'art_therapy:image-process': {
        name: 'Bild und Gestaltungsprozess',
      },
      'art_therapy:symbolic-content': {
        name: 'Bilder und symbolischer Gehalt',
      },
      'art_therapy:reflection-meaning': {
        name: 'Reflexion und Sinnfindung',
      },
      'art_therapy:affect-in-work': {
        name: 'Affekt im Werk',
      },
      'psychodrama:roles-scene': {
        name: 'Rollen, Szenen und soziales Atom',
      },
      'psychodrama:enactment-catharsis': {
        name: 'Spiel, Techniken und Katharsis',
      },
      'psychodrama:spontaneity-integration': {
        name: 'Spontaneität, Rollenerweiterung und Integration',
      },
      'symboldrama:motif-imagery': {
        name: 'Motive und Bilder',
      },
      'symboldrama:affect-dynamics': {
        name: 'Affekt und Bilddynamik',
      },
      'symboldrama:resource': {
        name: 'Ressource und Regulation',
      },
      'symboldrama:working-through': {
        name: 'Symbolische Verwandlung und Durcharbeiten',
      },
      'eot:image-of-emotion': {
        name: 'Bild der Emotion',
      },
      'eot:fixation-belief': {
        name: 'Überzeugung und Fixierung im Bild',
      },
      'eot:transformation-techniques': {
        name: 'Bildverwandlung: Techniken',
      },
      'eot:integration-appropriation': {
        name: 'Aneignung und Dauerhaftigkeit der Veränderung',
      },
      'transactional_analysis:ego-states': {
        name: 'Ich-Zustände',
      },
      'transactional_analysis:transactions-games': {
        name: 'Transaktionen und Spiele',
      },
      'transactional_analysis:script-drivers': {
        name: 'Lebensskript und Antreiber',
      },
      'transactional_analysis:strokes-autonomy': {
        name: 'Zuwendung und Autonomie',
      },
      'coaching_icf:goals-outcomes': {
        name: 'Ziele und Ergebnisse',
      },
      'coaching_icf:values-motivation': {
        name: 'Werte und Motivation',
      },
      'coaching_icf:strengths-resources': {
        name: 'Stärken und Ressourcen',
      },
      'coaching_icf:awareness-shifts': {
        name: 'Erkenntnisse und Wendepunkte',
      },
      'coaching_icf:self-discovery': {
        name: 'Was der Klient über sich lernt',
      },
      'coaching_icf:obstacles-beliefs': {
        name: 'Hindernisse und einschränkende Überzeugungen',
      },
      'coaching_icf:actions-accountability': {
        name: 'Handlungen und Verbindlichkeit',
      },
      'coaching_icf:next-session': {
        name: 'Nächste Sitzung',
      },
      'group_goal_100:participants-goals': {
        name: 'Teilnehmende und Ziele',
      },
      'group_goal_100:progress': {
        name: 'Fortschritt je Teilnehmendem',
      },
      'group_goal_100:commitments': {
        name: 'Aktuelle Vorhaben und Wetten',
      },
      'group_goal_100:obstacles': {
        name: 'Wiederkehrende Schwierigkeiten',
      },
      'group_goal_100:curriculum': {
        name: 'Behandelte Themen und Werkzeuge',
      },
      'group_goal_100:group-dynamics': {
        name: 'Gruppendynamik',
      },
    },
    menu: 'Aktionen des Porträts',
    regenerate: 'Neu erstellen',
    stop: 'Stoppen',
    exportPdf: 'Als PDF exportieren',
    exportMarkdown: 'Als Markdown exportieren',
    noSources: 'Fügen Sie zuerst Dateien oder Sitzungen hinzu.',
    inProgress: 'Die Notiz wird bereits aktualisiert – neue Daten erscheinen in einer Minute.',
    notReady: 'Die Notiz ist noch nicht fertig.',
    generateFailed: 'Die Notiz konnte nicht erstellt werden. Versuchen Sie es erneut.',
    updated: '{name}: Notiz aktualisiert.',
    restored: 'Vorherige Version wiederhergestellt',
    saving: 'Wird gespeichert…',
    saved: 'Gespeichert',
    review: 'Prüfen',
    reviewTitle: 'Qualität: {quality} · Treue: {faithfulness}',
    earlier: 'Früher · {count}',
    notHeardSince: 'Nicht mehr gehört seit {month} · vor {n} Mon.',
    addPoint: 'Punkt hinzufügen…',
    editPoint: 'Punkt bearbeiten',
    deletePoint: 'Punkt löschen',
    pointDeleted: 'Punkt gelöscht',
    copySection: 'Abschnitt kopieren',
    sectionCopied: 'Abschnitt kopiert',
    sectionMenu: 'Aktionen des Abschnitts',
    makeNarrow: 'Schmal machen',
    makeWide: 'Volle Breite',
    hide: 'Ausblenden',
    layoutFailed: 'Das Layout konnte nicht gespeichert werden. Versuchen Sie es erneut.',
    addOther: 'Weiteren Abschnitt hinzufügen',
    addTitle: 'Abschnitt hinzufügen',
    addText: 'Wählen Sie, was das Porträt noch zeigen soll. Der Abschnitt erscheint am Ende und lässt sich verschieben.',
    addSearch: 'Abschnitt suchen',
    all: 'Alle {n}',
    universal: 'Allgemein {n}',
    nothingFound: 'Nichts gefunden',
    nothingFoundHint: 'Versuchen Sie ein anderes Wort oder wählen Sie „Alle“.',
    emptyTitle: 'Das Porträt erscheint nach der ersten Aufnahme',
    emptyText: 'Dies ist ein Überblick über den ganzen Klienten: Anliegen, Kernthemen und Verlauf. Vantor erstellt ihn aus Ihren Sitzungen und aktualisiert ihn nach jeder neuen. Eine Aufnahme oder eine hochgeladene Datei genügt.',
    preparingTitle: 'Das Klientenporträt wird vorbereitet',
    preparingText: 'Die erste Sitzung wird verarbeitet. Die Abschnitte des Porträts erscheinen automatisch.',
    updating: 'Das Porträt wird mit der neuen Sitzung aktualisiert…',
    aboutMinute: '~1 Min.',
    sourcesTruncated: 'Das Porträt hat nicht alle Materialien genutzt: Einige Quellen überschritten das Verarbeitungslimit.',
    noteTitle: 'Notiz',
    copySummary: 'Zusammenfassung kopieren',
    copied: 'Kopiert',
    copyFailed: 'Die Notiz konnte nicht kopiert werden.',
    noteField: 'Notiz zum Klienten',
    noteSaved: 'Gespeichert',
    exportEmpty: 'Die Notiz erscheint nach der ersten Sitzung. Sie können sie auch selbst schreiben.',
    levels: {
      deep: 'Tief',
      intermediate: 'Mittel',
      risk: 'Risiko',
      resource: 'Ressource',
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
    upload: 'Hochladen',
    emptyTitle: 'Materialien zum Klienten hinzufügen',
    emptyText: 'Laden Sie frühere Sitzungen, Notizen, Aufnahmebögen oder Transkripte hoch. Vantor nutzt sie im Klientenporträt.',
    chooseFiles: 'Dateien auswählen',
    dropHere: 'Dateien hier ablegen',
    statuses: {
      uploading: 'Wird hochgeladen',
      ready_for_processing: 'Bereit',
      processing: 'Wird verarbeitet',
      submitting: 'Wird verarbeitet',
      awaiting_transcript: 'Wird transkribiert',
      finalizing: 'Wird abgeschlossen',
      failed: 'Erneut versuchen nötig',
      failed_terminal: 'Nicht verarbeitet',
      processed: 'Fertig',
    },
    local: {
      compressing: 'Wird komprimiert…',
      compress_failed: 'Aus dieser Datei ließ sich kein Audio gewinnen.',
      pending_audio: 'Als Sitzung anlegen oder als Datei behalten',
      rejected_type: 'Dateityp nicht unterstützt',
      too_large: 'Datei ist für diesen Typ zu groß',
      uploading: 'Wird hochgeladen… {percent} %',
      connection_lost: 'Das Hochladen wurde unterbrochen. Prüfen Sie die Verbindung und versuchen Sie es erneut.',
    },
    failureReasons: {
      notFound: 'Datei nicht gefunden. Laden Sie sie erneut hoch.',
      mime: 'Dieser Dateityp wird nicht unterstützt. Laden Sie pdf, txt, docx, doc, csv, mp3, m4a, wav, jpg oder png hoch.',
      sizeChanged: 'Die Dateigröße hat sich beim Hochladen geändert. Laden Sie sie erneut hoch.',
      tooLarge: 'Diese Datei ist für diesen Typ zu groß.',
      tooLong: 'Diese Aufnahme ist zu lang. Unterstützung für lange Aufnahmen kommt bald.',
      sttOurs: 'Dieses Audio konnte nicht transkribiert werden – das ist ein Fehler auf unserer Seite, und wir wissen bereits davon. Wenn ein erneuter Versuch nicht hilft, wenden Sie sich an den Entwickler.',
      sttRetry: 'Dieses Audio konnte nicht transkribiert werden. Laden Sie es erneut hoch.',
      generic: 'Hochladen fehlgeschlagen. Laden Sie die Datei erneut hoch.',
      finalize: 'Datei hochgeladen, aber die Prüfung wurde nicht abgeschlossen. Versuchen Sie es erneut.',
      unsupportedProcessor: 'Dieser Dateityp kann noch nicht verarbeitet werden.',
      route: 'Datei hochgeladen, aber die Verarbeitung hat nicht begonnen. Versuchen Sie es erneut.',
      network: 'Das Hochladen konnte nicht abgeschlossen werden. Prüfen Sie die Verbindung und versuchen Sie es erneut.',
      expired: 'Ihre Sitzung ist abgelaufen. Melden Sie sich erneut an und versuchen Sie es noch einmal.',
    },
    estimate: '~{n} Min.',
    qualityReview: 'Material sollte eventuell geprüft werden',
    qualityFlags: {
      system_audio_missing: 'Anrufton wurde nicht aufgenommen',
      mic_clipping: 'Mikrofon übersteuert',
      high_echo_leakage: 'Mikrofon hat Echo aufgenommen',
      low_mic_level: 'Mikrofon ist leise',
      aec_failed: 'Echo ließ sich nicht verringern',
      overlap_detected: 'Stimmen überlagern sich',
      low_confidence_transcript: 'Transkript sollte geprüft werden',
      transcript_summary_truncated: 'Zusammenfassung beruht auf gekürztem Transkript',
    },
    createSession: 'Sitzung erstellen',
    keepAsFile: 'Als Datei behalten',
    createTitle: 'Sitzung erstellen',
    createText: 'Wählen Sie das Datum, an dem diese Sitzung stattfand. Vantor nutzt es im Verlauf des Klienten.',
    sessionDate: 'Datum der Sitzung',
    futureDate: 'Das Datum der Sitzung darf nicht in der Zukunft liegen.',
    cancel: 'Abbrechen',
    cancelUpload: 'Hochladen von {fileName} abbrechen',
    checkAgain: 'Erneut prüfen: {fileName}',
    processAgain: 'Erneut verarbeiten: {fileName}',
    retry: 'Erneut prüfen',
    delete: '{fileName} löschen',
    deleted: 'Datei gelöscht.',
    undo: 'Rückgängig',
    deleteFailed: 'Datei konnte nicht gelöscht werden. Die Liste wurde aktualisiert.',
    sentForProcessing: 'Datei zur Verarbeitung gesendet.',
    backgroundUpload: 'Das Hochladen läuft im Hintergrund weiter – Sie können dieses Fenster schließen.',
    keepTabOpen: 'Lassen Sie diesen Tab geöffnet, bis das Hochladen abgeschlossen ist.',
  },
  tests: {
    allTopics: 'Alle {n}',
    noMethods: 'Ihr Profil hat keine Methoden, daher werden alle Tests gezeigt. Fügen Sie Ihre Methoden hinzu, um passende Tests zu sehen.',
    chartTitle: 'Verlauf der Punktzahl',
    chartSince: 'Seit {date} veränderte sich die Punktzahl von {first} auf {last} von {max}.',
    cutoff: 'Gestrichelte Linie: Grenzwert von {n} Punkten.',
    topics: {
      mood: 'Stimmung',
      anx: 'Angst',
      self: 'Selbstwert',
      rel: 'Beziehungen',
      focus: 'Aufmerksamkeit',
      emo: 'Emotionen',
      trauma: 'Trauma',
      pers: 'Persönlichkeit',
      sleep: 'Schlaf und Stress',
      use: 'Substanzkonsum',
      food: 'Essverhalten',
    },
    send: 'Test senden',
    sendText: '{name} erhält einen Link. Das Ergebnis erscheint im Tab „Tests“.',
    search: 'Test oder Skala suchen',
    questions: '{n} Fragen · etwa {m} Min.',
    nothingFound: 'Nichts gefunden',
    nothingFoundHint: 'Versuchen Sie ein anderes Wort oder das Kürzel der Skala, zum Beispiel PHQ-9.',
    tooMany: 'Zu viele Links in einer Stunde. Versuchen Sie es später erneut.',
    linkFailed: 'Der Link konnte nicht erstellt werden. Versuchen Sie es erneut.',
    language: 'Sprache des Tests',
    copy: 'Kopieren',
    copied: 'Kopiert',
    copyFailed: 'Der Link konnte nicht kopiert werden.',
    help: 'Senden Sie den Link per Messenger oder E-Mail an den Klienten. Er gilt bis {date} und schließt sich nach der Antwort.',
    linkSent: 'Link gesendet',
    copyFirst: 'Kopieren Sie zuerst den Link und senden Sie ihn an den Klienten.',
    loadFailed: 'Tests konnten nicht geladen werden.',
    retry: 'Erneut versuchen',
    emptyTitle: 'Senden Sie dem Klienten einen ersten Test',
    emptyText: 'Sobald der Klient antwortet, erscheinen hier Punktzahl und Antworten. Nach einigen Durchgängen sehen Sie, wie sich die Punktzahl verändert.',
    choose: 'Test auswählen',
    awaiting: 'wartet auf Antwort',
    sentUntil: 'Gesendet {sent} · bis {until}',
    expired: 'Link abgelaufen',
    sentExpired: 'Gesendet {sent} · abgelaufen {expired}, keine Antwort',
    copyLink: 'Link kopieren',
    deleteLink: 'Link löschen',
    deleteLinkTitle: 'Link zu {scale} löschen?',
    deleteLinkText: 'Der Klient kann den Test über diesen Link nicht mehr ausfüllen und sieht „Link geschlossen“.',
    sendAgain: 'Erneut senden',
    new: 'neu',
    itemMarked: 'Item {n} markiert',
    writeFailed: 'Das hat nicht geklappt. Versuchen Sie es erneut.',
    allTests: 'Alle Tests',
    resultTitle: '{scale}, {date}',
    of: 'von {max}',
    noChange: 'keine Veränderung',
    vsPrevious: '{delta} zum vorherigen',
    notable: 'deutliche Veränderung',
    level: 'Stufe: {name}',
    previous: 'Vorheriges Ergebnis: {score} von {max}, {date}.',
    firstTime: 'Erster Durchgang dieses Tests.',
    answers: 'Antworten nach Items',
    reversed: 'umgepoltes Item',
    deleteResult: 'Ergebnis löschen',
    deleteResultTitle: 'Ergebnis löschen?',
    deleteResultText: 'Punktzahl und Antworten des Klienten werden aus der Karte und vom Server gelöscht. Dies kann nicht rückgängig gemacht werden.',
    notFound: 'Ergebnis nicht gefunden. Es wurde möglicherweise gelöscht.',
    cancel: 'Abbrechen',
    delete: 'Löschen',
    titles: {
      phq9: 'Depressionstest',
      rses: 'Selbstwerttest',
      gad7: 'Angsttest',
      asrs: 'ADHS-Test für Erwachsene',
    },
    scales: {
      phq9: 'PHQ-9',
      rses: 'Rosenberg-Skala',
      gad7: 'GAD-7',
      asrs: 'ASRS-6',
    },
    levels: {
      phq9: [
        'minimal',
        'leicht',
        'mittelgradig',
        'mittelschwer',
        'schwer',
      ],
      rses: [
        'unter dem üblichen Bereich',
        'im üblichen Bereich',
        'hoch',
      ],
      gad7: [
        'minimal',
        'leicht',
        'mittelgradig',
        'schwer',
      ],
      asrs: [
        'unter der Screening-Schwelle',
        'über der Screening-Schwelle',
      ],
    },
  },
};
