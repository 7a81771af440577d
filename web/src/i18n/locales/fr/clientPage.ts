import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

export const clientPage: ClientPageStrings = {
  metaTitle: '{clientName} - Vantor',
  states: {
    setupRequired: 'Vantor n’est pas encore configuré.',
    signIn: 'Connectez-vous pour ouvrir ce client.',
    error: 'Impossible de charger ce client.',
    profileMissing: 'Complétez d’abord votre profil.',
    missing: 'Client introuvable.',
  },
  tabs: {
    sessions: 'Séances',
    overview: 'Portrait',
    tests: 'Tests',
    files: 'Fichiers',
  },
  header: {
    edit: 'Modifier le client',
    contacts: 'Contacts',
    startSession: 'Démarrer la séance',
    startShortcut: 'Démarrer avec le client · Ctrl+Shift+R',
    archive: 'Archiver le client',
    restore: 'Restaurer le client',
    archived: 'Archivé',
    archivedToast: 'Client archivé.',
    restoredToast: 'Client restauré.',
    undo: 'Annuler',
    saveFailed: 'Impossible d’enregistrer les modifications.',
    copiedNumber: 'Numéro copié',
  },
  editor: {
    title: 'Modifier le client',
    name: 'Nom',
    nameRequired: 'Saisissez le nom du client.',
    note: 'Note sur le client',
    phone: 'Téléphone',
    whatsapp: 'WhatsApp',
    telegram: 'Telegram',
  },
  notes: {
    title: 'Notes du thérapeute',
    fromTelegram: 'depuis Telegram',
    forwarded: 'transférée',
    showAll: 'Tout afficher ({n})',
    showLess: 'Afficher moins',
    delete: 'Supprimer la note',
    deleteFailed: 'Impossible de supprimer la note',
  },
  sessions: {
    since: {
      one: '{count} séance depuis le {since}',
      many: '{count} de séances depuis le {since}',
      other: '{count} séances depuis le {since}',
    },
    emptyTitle: 'Ajoutez la première séance',
    emptyText: 'À partir de l’enregistrement, Vantor préparera la transcription, le résumé et la synthèse du client.',
    uploadRecording: 'Importer un enregistrement',
    showMore: 'Afficher plus',
    minutes: '{count} min',
    untitled: 'Séance sans titre',
    recording: 'Enregistrement de séance',
    pills: {
      uploading: 'Envoi',
      transcribing: 'Transcription',
      analyzing: 'Analyse',
      moving: 'Déplacement',
      error: 'Échec de l’envoi',
    },
    retry: 'Réessayer',
    menu: 'Actions de la séance',
    rename: 'Renommer',
    changeClient: 'Changer de client',
    delete: 'Supprimer la séance',
    renameTitle: 'Renommer la séance',
    renameText: 'Vous seul voyez ce nom.',
    renameField: 'Nom de la séance',
    save: 'Enregistrer',
    cancel: 'Annuler',
    renameFailed: 'Impossible de renommer. Réessayez.',
    changeTitle: 'Changer de client',
    changeSearch: 'Rechercher un client',
    changeEmpty: 'Aucun client trouvé',
    moveFailed: 'Impossible de déplacer la séance. Réessayez.',
    moved: 'Séance déplacée : {name}',
    deleteTitle: 'Supprimer cette séance ?',
    deleteText: 'Le résumé, la transcription et l’audio de cette séance seront définitivement supprimés.',
    deleteConfirm: 'Supprimer',
    deleted: 'Séance supprimée.',
    deleteFailed: 'Impossible de supprimer la séance. La liste a été actualisée.',
    audioDeleted: 'L’audio de cette séance a été supprimé, elle ne peut donc pas être retraitée.',
    retryFailed: 'Impossible de lancer le traitement de la séance.',
    retryStarted: 'Traitement de la séance lancé.',
  },
  overview: {
    reportFormats: {
      titles: {
        soap: 'Note SOAP',
        dap: 'Note DAP',
        birp: 'Note BIRP',
        girp: 'Note GIRP',
        pie: 'Note PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Analyse SORKC',
      },
      sections: {
        soap: [['S', 'Subjectif'], ['O', 'Objectif'], ['A', 'Évaluation'], ['P', 'Plan']],
        dap: [['D', 'Données'], ['A', 'Évaluation'], ['P', 'Plan']],
        birp: [['B', 'Comportement'], ['I', 'Intervention'], ['R', 'Réponse'], ['P', 'Plan']],
        girp: [['G', 'Objectif'], ['I', 'Intervention'], ['R', 'Réponse'], ['P', 'Plan']],
        pie: [['P', 'Problème'], ['I', 'Intervention'], ['E', 'Évaluation']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Format de note',
      menuGroupCountry: 'Formats par pays',
      countries: {
        evolucao: 'Brésil · Res. CFP 001/2009',
        verlauf: 'Allemagne · recommandation de la PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
    blocks: {
      risks: {
        name: 'Risques',
        description: 'Dépistage et signaux issus de la transcription ; seul le thérapeute attribue un statut rouge.',
      },
      'last-agreements': {
        name: 'Engagements de la dernière séance',
        description: 'Engagements en cours et plan issus de la note de la dernière séance.',
      },
      'where-we-are-now': {
        name: 'Où nous en sommes',
        description: 'Aperçu des 3 à 5 dernières séances : thème, moment clé, trajectoire.',
      },
      'sensitivity-zones': {
        name: 'Zones sensibles',
        description: 'Déclencheurs et réactions actuelles, ce qu’il ne faut pas faire.',
      },
      'speech-thought-observations': {
        name: 'Particularités du discours et de la pensée',
        description: 'Bloc de signaux : phénomènes particuliers de la forme du discours, avec exemples textuels. Généralement vide.',
      },
      medications: {
        name: 'Traitements',
        description: 'Traitements, sommeil, somatique, coordination avec le psychiatre.',
      },
      'involvement-alliance': {
        name: 'Engagement',
        description: 'Baromètre de l’alliance : reports, retards, ruptures, silence en début de séance.',
      },
      'session-focus': {
        name: 'Focus de la séance',
        description: 'Une phrase — ce qu’il faut garder en tête pour la rencontre.',
      },
      'open-loops': {
        name: 'Sujets en suspens',
        description: 'Thèmes non clos, promesses, vécus interrompus.',
      },
      'who-is-this-person': {
        name: 'Qui est cette personne',
        description: 'Bref contexte, demande et antécédents.',
      },
      'before-session': {
        name: 'Avant la séance',
        description: 'Une liste de 3 minutes ; ce qu’il faut vérifier à la prochaine séance.',
      },
      'client-language': {
        name: 'Les mots du client',
        description: 'Citations textuelles — les mots que le client emploie pour son vécu.',
      },
      'my-notes': {
        name: 'Mes notes',
        description: 'Privé : hypothèses, contre-transfert. Jamais généré par l’IA.',
      },
      'cbt:cognitive-profile': {
        name: 'Profil cognitif',
      },
      'cbt:thought-diary-experiments': {
        name: 'Journal des pensées et expériences',
      },
      'cbt:measures-treatment-plan': {
        name: 'Mesures et plan de traitement',
      },
      'act:values-committed-action': {
        name: 'Valeurs et action engagée',
      },
      'act:fusion-avoidance': {
        name: 'Fusion et évitement',
      },
      'act:present-moment-self': {
        name: 'Moment présent, défusion et soi comme contexte',
      },
      'act:workability-flexibility': {
        name: 'Efficacité et flexibilité psychologique',
      },
      'psychodynamic:ccrt-pattern': {
        name: 'Schéma relationnel (CCRT)',
      },
      'psychodynamic:defenses-resistance': {
        name: 'Défenses et résistance',
      },
      'psychodynamic:transference-countertransference': {
        name: 'Transfert et contre-transfert',
      },
      'psychodynamic:conflict-affect-focus': {
        name: 'Conflit central, affect et perlaboration',
      },
      'dbt:target-hierarchy-diary': {
        name: 'Hiérarchie des cibles et fiche journalière',
      },
      'dbt:skills-modules': {
        name: 'Compétences des 4 modules',
      },
      'dbt:chains-vulnerability': {
        name: 'Chaînes et facteurs de vulnérabilité',
      },
      'dbt:dialectic-crisis': {
        name: 'Dialectique et répertoire de crise',
      },
      'emdr:target-cognitions': {
        name: 'Cibles et cognitions (CN/CP, SUD/VoC)',
      },
      'emdr:reprocessing-bls': {
        name: 'Retraitement et SBA',
      },
      'emdr:resourcing-stabilization': {
        name: 'Ressourcement et stabilisation',
      },
      'emdr:phase-progress': {
        name: 'Phase et progrès (SUD↓/VoC↑)',
      },
      'ifs:parts-protectors': {
        name: 'Parties et leur rôle protecteur',
      },
      'ifs:self-access': {
        name: 'Accès au Self et leadership du Self',
      },
      'ifs:polarizations-permission': {
        name: 'Polarisations et permission des protecteurs',
      },
      'ifs:burdens-unburdening': {
        name: 'Fardeaux et délestage',
      },
      'schema_therapy:active-schemas-modes': {
        name: 'Schémas et modes actifs',
      },
      'schema_therapy:coping-styles': {
        name: 'Styles d’adaptation',
      },
      'schema_therapy:needs-schema-origins': {
        name: 'Besoins et origines des schémas',
      },
      'schema_therapy:measures-transference-ysq': {
        name: 'Mesures et transfert (YSQ/SMI)',
      },
      'gestalt:figure-awareness': {
        name: 'Figure et awareness',
      },
      'gestalt:contact-boundary': {
        name: 'Contact et interruptions du contact',
      },
      'gestalt:experiments-unfinished': {
        name: 'Expérimentations et inachevé',
      },
      'gestalt:dialogue-field': {
        name: 'Dialogue et champ : ce qui se passe entre nous',
      },
      'person_centered:core-conditions': {
        name: 'Conditions de base et réponse du client',
      },
      'person_centered:incongruence-conditions-of-worth': {
        name: 'Incongruence et conditions de valeur',
      },
      'person_centered:actualizing-tendency': {
        name: 'Tendance actualisante',
      },
      'person_centered:locus-process-movement': {
        name: 'Lieu d’évaluation et mouvement du processus',
      },
      'existential:givens-anxiety': {
        name: 'Données existentielles et angoisse',
      },
      'existential:meaning-purpose': {
        name: 'Sens, valeurs et but',
      },
      'existential:freedom-responsibility': {
        name: 'Liberté, choix et responsabilité',
      },
      'existential:four-worlds-being': {
        name: 'Quatre mondes et être-au-monde',
      },
      'systemic:circular-patterns': {
        name: 'Schémas d’interaction circulaires',
      },
      'systemic:structure-roles-boundaries': {
        name: 'Structure, rôles et frontières',
      },
      'systemic:intergenerational-genogram': {
        name: 'Schémas transgénérationnels et génogramme',
      },
      'systemic:hypotheses-reframes': {
        name: 'Hypothèses systémiques et recadrages',
      },
      'narrative:dominant-story': {
        name: 'Histoire dominante (du problème)',
      },
      'narrative:externalization': {
        name: 'Externalisation du problème',
      },
      'narrative:unique-outcomes': {
        name: 'Exceptions et réécriture',
      },
      'narrative:preferred-story-identity': {
        name: 'Histoire préférée et identité',
      },
      'solution_focused:preferred-future': {
        name: 'Futur souhaité',
      },
      'solution_focused:exceptions-resources': {
        name: 'Exceptions, ressources et stratégies',
      },
      'solution_focused:scaling-progress': {
        name: 'Échelles et progrès (0–10)',
      },
      'solution_focused:small-next-step': {
        name: 'Petits pas suivants',
      },
      'compassion_focused:three-systems': {
        name: 'Trois systèmes de régulation',
      },
      'compassion_focused:shame-self-criticism': {
        name: 'Honte et autocritique',
      },
      'compassion_focused:flows-fears': {
        name: 'Flux de compassion et peurs',
      },
      'compassion_focused:compassionate-self': {
        name: 'Soi compatissant et pratiques',
      },
      'integrative:working-formulation': {
        name: 'Formulation de travail',
      },
      'integrative:stage-of-change': {
        name: 'Stade de changement',
      },
      'integrative:integration-map': {
        name: 'Carte d’intégration',
      },
      'integrative:common-factors-fit': {
        name: 'Facteurs communs et adéquation',
      },
      'psychoanalytic:unconscious-conflicts-drives': {
        name: 'Conflits inconscients et pulsions',
      },
      'psychoanalytic:transference-resistance': {
        name: 'Transfert et résistance',
      },
      'psychoanalytic:dreams-free-association': {
        name: 'Rêves et association libre',
      },
      'psychoanalytic:defenses-repetition': {
        name: 'Défenses et répétition',
      },
      'psychoanalytic:working-through': {
        name: 'Perlaboration',
      },
      'somatic:arousal-regulation': {
        name: 'Activation et régulation du système nerveux',
      },
      'somatic:felt-sense-interoception': {
        name: 'Sensation ressentie et intéroception',
      },
      'somatic:resources-completion': {
        name: 'Ressources, orientation et complétion',
      },
      'somatic:regulation-capacity-trend': {
        name: 'Capacité d’autorégulation (tendance)',
      },
      'mindfulness_based:practice-engagement': {
        name: 'Pratique et engagement',
      },
      'mindfulness_based:decentering-relation': {
        name: 'Décentrage et rapport à l’expérience',
      },
      'mindfulness_based:autopilot-presence': {
        name: 'Pilote automatique et présence',
      },
      'mindfulness_based:relapse-signature': {
        name: 'Signes de rechute et réponse avisée',
      },
      'motivational_interviewing:change-sustain-talk': {
        name: 'Discours-changement et discours-maintien',
      },
      'motivational_interviewing:ambivalence-decisional-balance': {
        name: 'Ambivalence et balance décisionnelle',
      },
      'motivational_interviewing:importance-confidence-readiness': {
        name: 'Importance, confiance, disposition (0–10)',
      },
      'motivational_interviewing:commitment-mobilizing': {
        name: 'Engagement et discours mobilisateur',
      },
      'motivational_interviewing:engagement-spirit': {
        name: 'Alliance et esprit de l’EM',
      },
      'ipt:interpersonal-focus-area': {
        name: 'Domaine interpersonnel ciblé',
      },
      'ipt:symptom-event-link': {
        name: 'Lien entre symptômes et événements',
      },
      'ipt:communication-support': {
        name: 'Communication, relations et soutien',
      },
      'ipt:symptom-flexibility-trend': {
        name: 'Évolution des symptômes et changement interpersonnel',
      },
      'jungian:complexes': {
        name: 'Complexes et affect',
      },
      'jungian:archetypes-symbols': {
        name: 'Archétypes, symboles et rêves',
      },
      'jungian:individuation-shadow': {
        name: 'Individuation et Ombre',
      },
      'jungian:transcendent-function': {
        name: 'Tenir les opposés (fonction transcendante)',
      },
      'art_therapy:image-process': {
        name: 'Image et processus de création',
      },
      'art_therapy:symbolic-content': {
        name: 'Images et contenu symbolique',
      },
      'art_therapy:reflection-meaning': {
        name: 'Réflexion et construction du sens',
      },
      'art_therapy:affect-in-work': {
        name: 'L’affect à travers l’œuvre',
      },
      'psychodrama:roles-scene': {
        name: 'Rôles, scènes et atome social',
      },
      'psychodrama:enactment-catharsis': {
        name: 'Jeu, techniques et catharsis',
      },
      'psychodrama:spontaneity-integration': {
        name: 'Spontanéité, élargissement des rôles et intégration',
      },
      'symboldrama:motif-imagery': {
        name: 'Motifs et images',
      },
      'symboldrama:affect-dynamics': {
        name: 'Affect et dynamique des images',
      },
      'symboldrama:resource': {
        name: 'Ressource et régulation',
      },
      'symboldrama:working-through': {
        name: 'Transformation symbolique et perlaboration',
      },
      'eot:image-of-emotion': {
        name: 'Image de l’émotion',
      },
      'eot:fixation-belief': {
        name: 'Croyance et fixation dans l’image',
      },
      'eot:transformation-techniques': {
        name: 'Transformation de l’image : techniques',
      },
      'eot:integration-appropriation': {
        name: 'Appropriation et durabilité du changement',
      },
      'transactional_analysis:ego-states': {
        name: 'États du moi',
      },
      'transactional_analysis:transactions-games': {
        name: 'Transactions et jeux',
      },
      'transactional_analysis:script-drivers': {
        name: 'Scénario de vie et drivers',
      },
      'transactional_analysis:strokes-autonomy': {
        name: 'Signes de reconnaissance et autonomie',
      },
      'coaching_icf:goals-outcomes': {
        name: 'Objectifs et résultats',
      },
      'coaching_icf:values-motivation': {
        name: 'Valeurs et motivation',
      },
      'coaching_icf:strengths-resources': {
        name: 'Forces et ressources',
      },
      'coaching_icf:awareness-shifts': {
        name: 'Prises de conscience et déclics',
      },
      'coaching_icf:self-discovery': {
        name: 'Ce que le client découvre sur lui-même',
      },
      'coaching_icf:obstacles-beliefs': {
        name: 'Obstacles et croyances limitantes',
      },
      'coaching_icf:actions-accountability': {
        name: 'Actions et responsabilisation',
      },
      'coaching_icf:next-session': {
        name: 'Prochaine séance',
      },
      'group_goal_100:participants-goals': {
        name: 'Participants et objectifs',
      },
      'group_goal_100:progress': {
        name: 'Progrès par participant',
      },
      'group_goal_100:commitments': {
        name: 'Engagements et paris en cours',
      },
      'group_goal_100:obstacles': {
        name: 'Difficultés récurrentes',
      },
      'group_goal_100:curriculum': {
        name: 'Thèmes et outils abordés',
      },
      'group_goal_100:group-dynamics': {
        name: 'Dynamique de groupe',
      },
    },
    menu: 'Actions du portrait',
    regenerate: 'Régénérer',
    stop: 'Arrêter',
    exportPdf: 'Exporter en PDF',
    exportMarkdown: 'Exporter en Markdown',
    noSources: 'Ajoutez d’abord des fichiers ou des séances.',
    inProgress: 'La note est déjà en cours de mise à jour — les nouvelles données apparaîtront dans une minute.',
    notReady: 'La note n’est pas encore prête.',
    generateFailed: 'Impossible de générer la note. Réessayez.',
    updated: '{name} : note mise à jour.',
    restored: 'Version précédente restaurée',
    saving: 'Enregistrement…',
    saved: 'Enregistré',
    review: 'À vérifier',
    reviewTitle: 'Qualité : {quality} · Fidélité : {faithfulness}',
    earlier: 'Plus ancien · {count}',
    notHeardSince: 'Plus entendu depuis {month} · il y a {n} mois',
    addPoint: 'Ajouter un point…',
    editPoint: 'Modifier le point',
    deletePoint: 'Supprimer le point',
    pointDeleted: 'Point supprimé',
    copySection: 'Copier la section',
    sectionCopied: 'Section copiée',
    sectionMenu: 'Actions de la section',
    makeNarrow: 'Rendre étroite',
    makeWide: 'Pleine largeur',
    hide: 'Masquer',
    layoutFailed: 'Impossible d’enregistrer la disposition. Réessayez.',
    addOther: 'Ajouter une autre section',
    addTitle: 'Ajouter une section',
    addText: 'Choisissez ce que le Portrait doit aussi afficher. La section apparaît à la fin et peut être déplacée.',
    addSearch: 'Rechercher une section',
    all: 'Toutes {n}',
    universal: 'Universelles {n}',
    nothingFound: 'Aucun résultat',
    nothingFoundHint: 'Essayez un autre mot ou choisissez « Toutes ».',
    emptyTitle: 'Le portrait apparaît après le premier enregistrement',
    emptyText: 'C’est une synthèse du client dans son ensemble : la demande, les thèmes clés et l’évolution. Vantor la construit à partir de vos séances et la met à jour après chaque nouvelle. Un enregistrement ou un fichier importé suffit.',
    preparingTitle: 'Préparation du portrait du client',
    preparingText: 'Traitement de la première séance. Les sections du portrait apparaîtront automatiquement.',
    updating: 'Mise à jour du portrait avec la nouvelle séance…',
    aboutMinute: '~1 min',
    sourcesTruncated: 'Le portrait n’a pas utilisé tous les documents : certaines sources dépassaient la limite de traitement.',
    noteTitle: 'Note',
    copySummary: 'Copier la synthèse',
    copied: 'Copié',
    copyFailed: 'Impossible de copier la note.',
    noteField: 'Note sur le client',
    noteSaved: 'Enregistré',
    exportEmpty: 'La note apparaîtra après la première séance. Vous pouvez aussi la rédiger vous-même.',
    levels: {
      deep: 'Profond',
      intermediate: 'Intermédiaire',
      risk: 'Risque',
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
    upload: 'Importer',
    emptyTitle: 'Ajoutez des documents du client',
    emptyText: 'Importez des séances passées, des notes, des formulaires d’accueil ou des transcriptions. Vantor les utilisera dans le portrait du client.',
    chooseFiles: 'Choisir des fichiers',
    dropHere: 'Déposez les fichiers ici',
    statuses: {
      uploading: 'Envoi',
      ready_for_processing: 'Prêt',
      processing: 'Traitement',
      submitting: 'Traitement',
      awaiting_transcript: 'Transcription',
      finalizing: 'Finalisation',
      failed: 'À relancer',
      failed_terminal: 'Non traité',
      processed: 'Terminé',
    },
    local: {
      compressing: 'Compression…',
      compress_failed: 'Impossible d’extraire l’audio de ce fichier.',
      pending_audio: 'Faites-en une séance ou gardez-le comme fichier',
      rejected_type: 'Type de fichier non pris en charge',
      too_large: 'Fichier trop volumineux pour ce type',
      uploading: 'Envoi… {percent} %',
      connection_lost: 'L’envoi s’est arrêté. Vérifiez la connexion et réessayez.',
    },
    failureReasons: {
      notFound: 'Fichier introuvable. Importez-le à nouveau.',
      mime: 'Ce type de fichier n’est pas pris en charge. Importez un pdf, txt, docx, doc, csv, mp3, m4a, wav, jpg ou png.',
      sizeChanged: 'La taille du fichier a changé pendant l’envoi. Importez-le à nouveau.',
      tooLarge: 'Ce fichier est trop volumineux pour ce type.',
      tooLong: 'Cet enregistrement est trop long. La prise en charge des longs enregistrements arrive bientôt.',
      sttOurs: 'Impossible de transcrire cet audio — c’est une panne de notre côté et nous en sommes déjà informés. Si réessayer ne suffit pas, contactez le développeur.',
      sttRetry: 'Impossible de transcrire cet audio. Essayez de l’importer à nouveau.',
      generic: 'L’envoi a échoué. Importez le fichier à nouveau.',
      finalize: 'Fichier envoyé, mais la vérification ne s’est pas terminée. Réessayez.',
      unsupportedProcessor: 'Ce type de fichier ne peut pas encore être traité.',
      route: 'Fichier envoyé, mais le traitement n’a pas démarré. Réessayez.',
      network: 'Impossible de terminer l’envoi. Vérifiez la connexion et réessayez.',
      expired: 'Votre session a expiré. Reconnectez-vous et réessayez.',
    },
    estimate: '~{n} min',
    qualityReview: 'Le document mérite peut-être une vérification',
    qualityFlags: {
      system_audio_missing: 'L’audio de l’appel n’a pas été enregistré',
      mic_clipping: 'Le micro sature',
      high_echo_leakage: 'Le micro a capté de l’écho',
      low_mic_level: 'Le micro est faible',
      aec_failed: 'L’écho n’a pas pu être réduit',
      overlap_detected: 'Les voix se chevauchent',
      low_confidence_transcript: 'La transcription est à vérifier',
      transcript_summary_truncated: 'Le résumé repose sur une transcription raccourcie',
    },
    createSession: 'Créer une séance',
    keepAsFile: 'Garder comme fichier',
    createTitle: 'Créer une séance',
    createText: 'Choisissez la date de cette séance. Vantor l’utilisera dans la chronologie du client.',
    sessionDate: 'Date de la séance',
    futureDate: 'La date de la séance ne peut pas être dans le futur.',
    cancel: 'Annuler',
    cancelUpload: 'Annuler l’envoi de {fileName}',
    checkAgain: 'Vérifier à nouveau : {fileName}',
    processAgain: 'Traiter à nouveau : {fileName}',
    retry: 'Vérifier à nouveau',
    delete: 'Supprimer {fileName}',
    deleted: 'Fichier supprimé.',
    undo: 'Annuler',
    deleteFailed: 'Impossible de supprimer le fichier. La liste a été actualisée.',
    sentForProcessing: 'Fichier envoyé pour traitement.',
    backgroundUpload: 'L’envoi continue en arrière-plan — vous pouvez fermer cette fenêtre.',
    keepTabOpen: 'Gardez cet onglet ouvert jusqu’à la fin de l’envoi.',
  },
  tests: {
    allTopics: 'Tous {n}',
    noMethods: 'Votre profil n’a pas de méthodes, donc tous les tests sont affichés. Ajoutez vos méthodes pour voir les tests adaptés.',
    chartTitle: 'Évolution du score',
    chartSince: 'Depuis le {date}, le score est passé de {first} à {last} sur {max}.',
    cutoff: 'Ligne pointillée : seuil de {n} points.',
    topics: {
      mood: 'Humeur',
      anx: 'Anxiété',
      self: 'Estime de soi',
      rel: 'Relations',
      focus: 'Attention',
      emo: 'Émotions',
      trauma: 'Trauma',
      pers: 'Personnalité',
      sleep: 'Sommeil et stress',
      use: 'Consommation de substances',
      food: 'Alimentation',
    },
    send: 'Envoyer un test',
    sendText: '{name} recevra un lien. Le résultat apparaîtra dans l’onglet « Tests ».',
    search: 'Rechercher un test ou une échelle',
    questions: '{n} questions · environ {m} min',
    nothingFound: 'Aucun résultat',
    nothingFoundHint: 'Essayez un autre mot ou le code de l’échelle, par exemple PHQ-9.',
    tooMany: 'Trop de liens en une heure. Réessayez plus tard.',
    linkFailed: 'Impossible de créer le lien. Réessayez.',
    language: 'Langue du test',
    copy: 'Copier',
    copied: 'Copié',
    copyFailed: 'Impossible de copier le lien.',
    help: 'Envoyez le lien au client par messagerie ou par e-mail. Il fonctionne jusqu’au {date} et se ferme après la réponse.',
    linkSent: 'Lien envoyé',
    copyFirst: 'Copiez d’abord le lien et envoyez-le au client.',
    loadFailed: 'Impossible de charger les tests.',
    retry: 'Réessayer',
    emptyTitle: 'Envoyez un premier test au client',
    emptyText: 'Quand le client répond, le score et les réponses apparaissent ici. Après quelques passations, vous verrez comment le score évolue.',
    choose: 'Choisir un test',
    awaiting: 'en attente de réponse',
    sentUntil: 'Envoyé le {sent} · jusqu’au {until}',
    expired: 'lien expiré',
    sentExpired: 'Envoyé le {sent} · expiré le {expired}, sans réponse',
    copyLink: 'Copier le lien',
    deleteLink: 'Supprimer le lien',
    deleteLinkTitle: 'Supprimer le lien vers {scale} ?',
    deleteLinkText: 'Le client ne pourra plus passer le test avec ce lien et verra « Lien fermé ».',
    sendAgain: 'Renvoyer',
    new: 'nouveau',
    itemMarked: 'item {n} signalé',
    writeFailed: 'Cela n’a pas fonctionné. Réessayez.',
    allTests: 'Tous les tests',
    resultTitle: '{scale}, {date}',
    of: 'sur {max}',
    noChange: 'sans changement',
    vsPrevious: '{delta} par rapport au précédent',
    notable: 'changement notable',
    level: 'Niveau : {name}',
    previous: 'Résultat précédent : {score} sur {max}, {date}.',
    firstTime: 'Premier passage de ce test.',
    answers: 'Réponses par item',
    reversed: 'item inversé',
    deleteResult: 'Supprimer le résultat',
    deleteResultTitle: 'Supprimer le résultat ?',
    deleteResultText: 'Le score et les réponses du client seront effacés de la fiche et du serveur. Action irréversible.',
    notFound: 'Résultat introuvable. Il a peut-être été supprimé.',
    cancel: 'Annuler',
    delete: 'Supprimer',
    titles: {
      phq9: 'Test de dépression',
      rses: 'Test d’estime de soi',
      gad7: 'Test d’anxiété',
      asrs: 'Test du TDAH chez l’adulte',
    },
    scales: {
      phq9: 'PHQ-9',
      rses: 'Échelle de Rosenberg',
      gad7: 'GAD-7',
      asrs: 'ASRS-6',
    },
    levels: {
      phq9: [
        'minimal',
        'léger',
        'modéré',
        'modérément sévère',
        'sévère',
      ],
      rses: [
        'sous la plage habituelle',
        'dans la plage habituelle',
        'élevé',
      ],
      gad7: [
        'minimal',
        'léger',
        'modéré',
        'sévère',
      ],
      asrs: [
        'sous le seuil de dépistage',
        'au-dessus du seuil de dépistage',
      ],
    },
  },
};
