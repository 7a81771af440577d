import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

export const clientPage: ClientPageStrings = {
  metaTitle: '{clientName} - Vantor',
  states: {
    setupRequired: 'Vantor aún no está configurado.',
    signIn: 'Inicia sesión para abrir este cliente.',
    error: 'No se pudo cargar este cliente.',
    profileMissing: 'Primero completa tu perfil.',
    missing: 'Cliente no encontrado.',
  },
  tabs: {
    sessions: 'Sesiones',
    overview: 'Retrato',
    tests: 'Pruebas',
    files: 'Archivos',
  },
  header: {
    edit: 'Editar cliente',
    contacts: 'Contactos',
    startSession: 'Empezar sesión',
    startShortcut: 'Empezar con el cliente · Ctrl+Shift+R',
    archive: 'Archivar cliente',
    restore: 'Restaurar cliente',
    archived: 'Archivado',
    archivedToast: 'Cliente archivado.',
    restoredToast: 'Cliente restaurado.',
    undo: 'Deshacer',
    saveFailed: 'No se pudieron guardar los cambios.',
    copiedNumber: 'Número copiado',
  },
  editor: {
    title: 'Editar cliente',
    name: 'Nombre',
    nameRequired: 'Escribe el nombre del cliente.',
    note: 'Nota del cliente',
    phone: 'Teléfono',
    whatsapp: 'WhatsApp',
    telegram: 'Telegram',
  },
  notes: {
    title: 'Notas del terapeuta',
    fromTelegram: 'desde Telegram',
    forwarded: 'reenviada',
    showAll: 'Mostrar todas ({n})',
    showLess: 'Mostrar menos',
    delete: 'Eliminar nota',
    deleteFailed: 'No se pudo eliminar la nota',
  },
  sessions: {
    since: {
      one: '{count} sesión desde {since}',
      many: '{count} de sesiones desde {since}',
      other: '{count} sesiones desde {since}',
    },
    emptyTitle: 'Añade la primera sesión',
    emptyText: 'A partir de la grabación, Vantor preparará la transcripción, el resumen y el resumen del cliente.',
    uploadRecording: 'Subir grabación',
    showMore: 'Mostrar más',
    minutes: '{count} min',
    untitled: 'Sesión sin título',
    recording: 'Grabación de la sesión',
    pills: {
      uploading: 'Subiendo',
      transcribing: 'Transcribiendo',
      analyzing: 'Analizando',
      moving: 'Moviendo',
      error: 'Error al subir',
    },
    retry: 'Reintentar',
    menu: 'Acciones de la sesión',
    rename: 'Renombrar',
    changeClient: 'Cambiar cliente',
    delete: 'Eliminar sesión',
    renameTitle: 'Renombrar sesión',
    renameText: 'Solo tú ves el nombre.',
    renameField: 'Nombre de la sesión',
    save: 'Guardar',
    cancel: 'Cancelar',
    renameFailed: 'No se pudo renombrar. Inténtalo de nuevo.',
    changeTitle: 'Cambiar cliente',
    changeSearch: 'Buscar cliente',
    changeEmpty: 'No se encontraron clientes',
    moveFailed: 'No se pudo mover la sesión. Inténtalo de nuevo.',
    moved: 'Sesión movida: {name}',
    deleteTitle: '¿Eliminar esta sesión?',
    deleteText: 'El resumen, la transcripción y el audio de esta sesión se eliminarán de forma permanente.',
    deleteConfirm: 'Eliminar',
    deleted: 'Sesión eliminada.',
    deleteFailed: 'No se pudo eliminar la sesión. La lista se ha actualizado.',
    audioDeleted: 'El audio de esta sesión se eliminó, así que no se puede volver a procesar.',
    retryFailed: 'No se pudo iniciar el procesamiento de la sesión.',
    retryStarted: 'Procesamiento de la sesión iniciado.',
  },
  overview: {
    reportFormats: {
      titles: {
        soap: 'Nota SOAP',
        dap: 'Nota DAP',
        birp: 'Nota BIRP',
        girp: 'Nota GIRP',
        pie: 'Nota PIE',
        evolucao: en.overview.reportFormats.titles.evolucao,
        verlauf: en.overview.reportFormats.titles.verlauf,
        sorkc: 'Análisis SORKC',
      },
      sections: {
        soap: [['S', 'Subjetivo'], ['O', 'Objetivo'], ['A', 'Evaluación'], ['P', 'Plan']],
        dap: [['D', 'Datos'], ['A', 'Evaluación'], ['P', 'Plan']],
        birp: [['B', 'Conducta'], ['I', 'Intervención'], ['R', 'Respuesta'], ['P', 'Plan']],
        girp: [['G', 'Objetivo'], ['I', 'Intervención'], ['R', 'Respuesta'], ['P', 'Plan']],
        pie: [['P', 'Problema'], ['I', 'Intervención'], ['E', 'Evaluación']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Formato de nota',
      menuGroupCountry: 'Formatos por país',
      countries: {
        evolucao: 'Brasil · Res. CFP 001/2009',
        verlauf: 'Alemania · recomendación de la PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
    blocks: {
      risks: {
        name: 'Riesgos',
        description: 'Cribado y señales de la transcripción; solo el terapeuta marca un estado rojo.',
      },
      'last-agreements': {
        name: 'Acuerdos de la última sesión',
        description: 'Acuerdos abiertos y plan de la nota de la última sesión.',
      },
      'where-we-are-now': {
        name: 'Dónde estamos ahora',
        description: 'Instantánea de las últimas 3–5 sesiones: tema, momento clave, trayectoria.',
      },
      'sensitivity-zones': {
        name: 'Zonas sensibles',
        description: 'Desencadenantes y reacciones actuales, qué no hacer.',
      },
      'speech-thought-observations': {
        name: 'Patrones de habla y pensamiento',
        description: 'Bloque de señales: fenómenos particulares de la forma del habla con ejemplos literales. Suele estar vacío.',
      },
      medications: {
        name: 'Medicación',
        description: 'Medicación, sueño, aspectos somáticos, coordinación con el psiquiatra.',
      },
      'involvement-alliance': {
        name: 'Implicación',
        description: 'Indicador de la alianza: cambios de cita, retrasos, rupturas, silencio al empezar.',
      },
      'session-focus': {
        name: 'Foco de la sesión',
        description: 'Una frase: qué tener presente en el encuentro.',
      },
      'open-loops': {
        name: 'Temas abiertos',
        description: 'Temas sin cerrar, promesas, experiencias interrumpidas.',
      },
      'who-is-this-person': {
        name: 'Quién es esta persona',
        description: 'Contexto breve, motivo de consulta y antecedentes.',
      },
      'before-session': {
        name: 'Antes de la sesión',
        description: 'Lista de 3 minutos; qué revisar en la próxima sesión.',
      },
      'client-language': {
        name: 'Lenguaje del cliente',
        description: 'Citas literales: las palabras con que el cliente describe su experiencia.',
      },
      'my-notes': {
        name: 'Mis notas',
        description: 'Privado: hipótesis, contratransferencia. No lo genera la IA.',
      },
      'cbt:cognitive-profile': {
        name: 'Perfil cognitivo',
      },
      'cbt:thought-diary-experiments': {
        name: 'Registro de pensamientos y experimentos',
      },
      'cbt:measures-treatment-plan': {
        name: 'Medidas y plan de tratamiento',
      },
      'act:values-committed-action': {
        name: 'Valores y acción comprometida',
      },
      'act:fusion-avoidance': {
        name: 'Fusión y evitación',
      },
      'act:present-moment-self': {
        name: 'Momento presente, defusión y yo como contexto',
      },
      'act:workability-flexibility': {
        name: 'Funcionalidad y flexibilidad psicológica',
      },
      'psychodynamic:ccrt-pattern': {
        name: 'Patrón relacional (CCRT)',
      },
      'psychodynamic:defenses-resistance': {
        name: 'Defensas y resistencia',
      },
      'psychodynamic:transference-countertransference': {
        name: 'Transferencia y contratransferencia',
      },
      'psychodynamic:conflict-affect-focus': {
        name: 'Conflicto central, afecto y elaboración',
      },
      'dbt:target-hierarchy-diary': {
        name: 'Jerarquía de objetivos y tarjeta diaria',
      },
      'dbt:skills-modules': {
        name: 'Habilidades de los 4 módulos',
      },
      'dbt:chains-vulnerability': {
        name: 'Cadenas y factores de vulnerabilidad',
      },
      'dbt:dialectic-crisis': {
        name: 'Dialéctica y repertorio de crisis',
      },
      'emdr:target-cognitions': {
        name: 'Objetivos y cogniciones (CN/CP, SUD/VoC)',
      },
      'emdr:reprocessing-bls': {
        name: 'Reprocesamiento y EBL',
      },
      'emdr:resourcing-stabilization': {
        name: 'Recursos y estabilización',
      },
      'emdr:phase-progress': {
        name: 'Fase y progreso (SUD↓/VoC↑)',
      },
      'ifs:parts-protectors': {
        name: 'Partes y su papel protector',
      },
      'ifs:self-access': {
        name: 'Acceso al Self y liderazgo del Self',
      },
      'ifs:polarizations-permission': {
        name: 'Polarizaciones y permiso de los protectores',
      },
      'ifs:burdens-unburdening': {
        name: 'Cargas y descarga',
      },
      'schema_therapy:active-schemas-modes': {
        name: 'Esquemas y modos activos',
      },
      'schema_therapy:coping-styles': {
        name: 'Estilos de afrontamiento',
      },
      'schema_therapy:needs-schema-origins': {
        name: 'Necesidades y origen de los esquemas',
      },
      'schema_therapy:measures-transference-ysq': {
        name: 'Medidas y transferencia (YSQ/SMI)',
      },
      'gestalt:figure-awareness': {
        name: 'Figura y darse cuenta',
      },
      'gestalt:contact-boundary': {
        name: 'Contacto e interrupciones del contacto',
      },
      'gestalt:experiments-unfinished': {
        name: 'Experimentos y lo inconcluso',
      },
      'gestalt:dialogue-field': {
        name: 'Diálogo y campo: lo que hay entre nosotros',
      },
      'person_centered:core-conditions': {
        name: 'Condiciones básicas y respuesta del cliente',
      },
      'person_centered:incongruence-conditions-of-worth': {
        name: 'Incongruencia y condiciones de valía',
      },
      'person_centered:actualizing-tendency': {
        name: 'Tendencia actualizante',
      },
      'person_centered:locus-process-movement': {
        name: 'Locus de evaluación y movimiento en el proceso',
      },
      'existential:givens-anxiety': {
        name: 'Condiciones dadas y angustia existencial',
      },
      'existential:meaning-purpose': {
        name: 'Sentido, valores y propósito',
      },
      'existential:freedom-responsibility': {
        name: 'Libertad, elección y responsabilidad',
      },
      'existential:four-worlds-being': {
        name: 'Cuatro mundos y ser-en-el-mundo',
      },
      'systemic:circular-patterns': {
        name: 'Patrones circulares de interacción',
      },
      'systemic:structure-roles-boundaries': {
        name: 'Estructura, roles y límites',
      },
      'systemic:intergenerational-genogram': {
        name: 'Patrones intergeneracionales y genograma',
      },
      'systemic:hypotheses-reframes': {
        name: 'Hipótesis sistémicas y reencuadres',
      },
      'narrative:dominant-story': {
        name: 'Historia dominante (del problema)',
      },
      'narrative:externalization': {
        name: 'Externalización del problema',
      },
      'narrative:unique-outcomes': {
        name: 'Acontecimientos extraordinarios y reescritura',
      },
      'narrative:preferred-story-identity': {
        name: 'Historia preferida e identidad',
      },
      'solution_focused:preferred-future': {
        name: 'Futuro preferido',
      },
      'solution_focused:exceptions-resources': {
        name: 'Excepciones, recursos y afrontamiento',
      },
      'solution_focused:scaling-progress': {
        name: 'Escalas y progreso (0–10)',
      },
      'solution_focused:small-next-step': {
        name: 'Pequeños pasos siguientes',
      },
      'compassion_focused:three-systems': {
        name: 'Tres sistemas de regulación',
      },
      'compassion_focused:shame-self-criticism': {
        name: 'Vergüenza y autocrítica',
      },
      'compassion_focused:flows-fears': {
        name: 'Flujos de compasión y miedos',
      },
      'compassion_focused:compassionate-self': {
        name: 'Yo compasivo y prácticas',
      },
      'integrative:working-formulation': {
        name: 'Formulación de trabajo',
      },
      'integrative:stage-of-change': {
        name: 'Etapa de cambio',
      },
      'integrative:integration-map': {
        name: 'Mapa de integración',
      },
      'integrative:common-factors-fit': {
        name: 'Factores comunes y ajuste',
      },
      'psychoanalytic:unconscious-conflicts-drives': {
        name: 'Conflictos inconscientes y pulsiones',
      },
      'psychoanalytic:transference-resistance': {
        name: 'Transferencia y resistencia',
      },
      'psychoanalytic:dreams-free-association': {
        name: 'Sueños y asociación libre',
      },
      'psychoanalytic:defenses-repetition': {
        name: 'Defensas y repetición',
      },
      'psychoanalytic:working-through': {
        name: 'Elaboración',
      },
      'somatic:arousal-regulation': {
        name: 'Activación y regulación del sistema nervioso',
      },
      'somatic:felt-sense-interoception': {
        name: 'Sensación sentida e interocepción',
      },
      'somatic:resources-completion': {
        name: 'Recursos, orientación y completamiento',
      },
      'somatic:regulation-capacity-trend': {
        name: 'Capacidad de autorregulación (tendencia)',
      },
      'mindfulness_based:practice-engagement': {
        name: 'Práctica e implicación',
      },
      'mindfulness_based:decentering-relation': {
        name: 'Descentramiento y relación con la experiencia',
      },
      'mindfulness_based:autopilot-presence': {
        name: 'Piloto automático y presencia',
      },
      'mindfulness_based:relapse-signature': {
        name: 'Señales de recaída y respuesta sabia',
      },
      'motivational_interviewing:change-sustain-talk': {
        name: 'Discurso de cambio y de mantenimiento',
      },
      'motivational_interviewing:ambivalence-decisional-balance': {
        name: 'Ambivalencia y balance decisional',
      },
      'motivational_interviewing:importance-confidence-readiness': {
        name: 'Importancia, confianza, disposición (0–10)',
      },
      'motivational_interviewing:commitment-mobilizing': {
        name: 'Compromiso y discurso movilizador',
      },
      'motivational_interviewing:engagement-spirit': {
        name: 'Vinculación y espíritu de la EM',
      },
      'ipt:interpersonal-focus-area': {
        name: 'Área de foco interpersonal',
      },
      'ipt:symptom-event-link': {
        name: 'Relación entre síntomas y acontecimientos',
      },
      'ipt:communication-support': {
        name: 'Comunicación, relaciones y apoyo',
      },
      'ipt:symptom-flexibility-trend': {
        name: 'Evolución de síntomas y cambio interpersonal',
      },
      'jungian:complexes': {
        name: 'Complejos y afecto',
      },
      'jungian:archetypes-symbols': {
        name: 'Arquetipos, símbolos y sueños',
      },
      'jungian:individuation-shadow': {
        name: 'Individuación y Sombra',
      },
      'jungian:transcendent-function': {
        name: 'Sostener los opuestos (función trascendente)',
      },
      'art_therapy:image-process': {
        name: 'Imagen y proceso creativo',
      },
      'art_therapy:symbolic-content': {
        name: 'Imágenes y contenido simbólico',
      },
      'art_therapy:reflection-meaning': {
        name: 'Reflexión y construcción de sentido',
      },
      'art_therapy:affect-in-work': {
        name: 'El afecto a través de la obra',
      },
      'psychodrama:roles-scene': {
        name: 'Roles, escenas y átomo social',
      },
      'psychodrama:enactment-catharsis': {
        name: 'Dramatización, técnicas y catarsis',
      },
      'psychodrama:spontaneity-integration': {
        name: 'Espontaneidad, ampliación de roles e integración',
      },
      'symboldrama:motif-imagery': {
        name: 'Motivos e imágenes',
      },
      'symboldrama:affect-dynamics': {
        name: 'Afecto y dinámica de las imágenes',
      },
      'symboldrama:resource': {
        name: 'Recurso y regulación',
      },
      'symboldrama:working-through': {
        name: 'Transformación simbólica y elaboración',
      },
      'eot:image-of-emotion': {
        name: 'Imagen de la emoción',
      },
      'eot:fixation-belief': {
        name: 'Creencia y fijación en la imagen',
      },
      'eot:transformation-techniques': {
        name: 'Transformación de la imagen: técnicas',
      },
      'eot:integration-appropriation': {
        name: 'Apropiación y durabilidad del cambio',
      },
      'transactional_analysis:ego-states': {
        name: 'Estados del yo',
      },
      'transactional_analysis:transactions-games': {
        name: 'Transacciones y juegos',
      },
      'transactional_analysis:script-drivers': {
        name: 'Guion de vida e impulsores',
      },
      'transactional_analysis:strokes-autonomy': {
        name: 'Caricias y autonomía',
      },
      'coaching_icf:goals-outcomes': {
        name: 'Objetivos y resultados',
      },
      'coaching_icf:values-motivation': {
        name: 'Valores y motivación',
      },
      'coaching_icf:strengths-resources': {
        name: 'Fortalezas y recursos',
      },
      'coaching_icf:awareness-shifts': {
        name: 'Toma de conciencia y cambios',
      },
      'coaching_icf:self-discovery': {
        name: 'Lo que el cliente descubre de sí',
      },
      'coaching_icf:obstacles-beliefs': {
        name: 'Obstáculos y creencias limitantes',
      },
      'coaching_icf:actions-accountability': {
        name: 'Acciones y responsabilidad',
      },
      'coaching_icf:next-session': {
        name: 'Próxima sesión',
      },
      'group_goal_100:participants-goals': {
        name: 'Participantes y objetivos',
      },
      'group_goal_100:progress': {
        name: 'Progreso por participante',
      },
      'group_goal_100:commitments': {
        name: 'Compromisos y apuestas actuales',
      },
      'group_goal_100:obstacles': {
        name: 'Dificultades recurrentes',
      },
      'group_goal_100:curriculum': {
        name: 'Temas y herramientas vistos',
      },
      'group_goal_100:group-dynamics': {
        name: 'Dinámica de grupo',
      },
    },
    menu: 'Acciones del retrato',
    regenerate: 'Regenerar',
    stop: 'Detener',
    exportPdf: 'Exportar como PDF',
    exportMarkdown: 'Exportar como Markdown',
    noSources: 'Primero añade archivos o sesiones.',
    inProgress: 'La nota ya se está actualizando: los datos nuevos aparecerán en un minuto.',
    notReady: 'La nota aún no está lista.',
    generateFailed: 'No se pudo generar la nota. Inténtalo de nuevo.',
    updated: '{name}: nota actualizada.',
    restored: 'Versión anterior restaurada',
    saving: 'Guardando…',
    saved: 'Guardado',
    review: 'Revisar',
    reviewTitle: 'Calidad: {quality} · Fidelidad: {faithfulness}',
    earlier: 'Anteriores · {count}',
    notHeardSince: 'Sin mencionarse desde {month} · hace {n} meses',
    addPoint: 'Añadir punto…',
    editPoint: 'Editar punto',
    deletePoint: 'Eliminar punto',
    pointDeleted: 'Punto eliminado',
    copySection: 'Copiar sección',
    sectionCopied: 'Sección copiada',
    sectionMenu: 'Acciones de la sección',
    makeNarrow: 'Hacer estrecha',
    makeWide: 'Ancho completo',
    hide: 'Ocultar',
    layoutFailed: 'No se pudo guardar el diseño. Inténtalo de nuevo.',
    addOther: 'Añadir otra sección',
    addTitle: 'Añadir sección',
    addText: 'Elige qué más mostrar en el Retrato. La sección aparece al final y se puede mover.',
    addSearch: 'Buscar una sección',
    all: 'Todas {n}',
    universal: 'Universales {n}',
    nothingFound: 'No se encontró nada',
    nothingFoundHint: 'Prueba otra palabra o elige «Todas».',
    emptyTitle: 'El retrato aparece después de la primera grabación',
    emptyText: 'Es un resumen de todo el cliente: la demanda, los temas clave y el progreso. Vantor lo construye a partir de tus sesiones y lo actualiza tras cada una nueva. Basta con una grabación o un archivo subido.',
    preparingTitle: 'Preparando el retrato del cliente',
    preparingText: 'Procesando la primera sesión. Las secciones del retrato aparecerán automáticamente.',
    updating: 'Actualizando el retrato con la nueva sesión…',
    aboutMinute: '~1 min',
    sourcesTruncated: 'El retrato no usó todos los materiales: algunas fuentes superaron el límite de procesamiento.',
    noteTitle: 'Nota',
    copySummary: 'Copiar resumen',
    copied: 'Copiado',
    copyFailed: 'No se pudo copiar la nota.',
    noteField: 'Nota del cliente',
    noteSaved: 'Guardado',
    exportEmpty: 'La nota aparecerá después de la primera sesión. También puedes escribirla tú.',
    levels: {
      deep: 'Profundo',
      intermediate: 'Intermedio',
      risk: 'Riesgo',
      resource: 'Recurso',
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
    upload: 'Subir',
    emptyTitle: 'Añade materiales del cliente',
    emptyText: 'Sube sesiones anteriores, notas, formularios de admisión o transcripciones. Vantor los usará en el retrato del cliente.',
    chooseFiles: 'Elegir archivos',
    dropHere: 'Suelta los archivos aquí',
    statuses: {
      uploading: 'Subiendo',
      ready_for_processing: 'Listo',
      processing: 'Procesando',
      submitting: 'Procesando',
      awaiting_transcript: 'Transcribiendo',
      finalizing: 'Finalizando',
      failed: 'Hay que reintentar',
      failed_terminal: 'No procesado',
      processed: 'Hecho',
    },
    local: {
      compressing: 'Comprimiendo…',
      compress_failed: 'No se pudo extraer el audio de este archivo.',
      pending_audio: 'Conviértelo en sesión o guárdalo como archivo',
      rejected_type: 'Tipo de archivo no compatible',
      too_large: 'El archivo es demasiado grande para este tipo',
      uploading: 'Subiendo… {percent}%',
      connection_lost: 'La subida se detuvo. Revisa la conexión e inténtalo de nuevo.',
    },
    failureReasons: {
      notFound: 'No se encontró el archivo. Súbelo de nuevo.',
      mime: 'Este tipo de archivo no es compatible. Sube pdf, txt, docx, doc, csv, mp3, m4a, wav, jpg o png.',
      sizeChanged: 'El tamaño del archivo cambió durante la subida. Súbelo de nuevo.',
      tooLarge: 'Este archivo es demasiado grande para este tipo.',
      tooLong: 'Esta grabación es demasiado larga. Pronto admitiremos grabaciones largas.',
      sttOurs: 'No se pudo transcribir este audio: es un fallo de nuestra parte y ya lo sabemos. Si reintentar no ayuda, contacta con el desarrollador.',
      sttRetry: 'No se pudo transcribir este audio. Intenta subirlo de nuevo.',
      generic: 'La subida falló. Sube el archivo de nuevo.',
      finalize: 'El archivo se subió, pero la comprobación no terminó. Inténtalo de nuevo.',
      unsupportedProcessor: 'Este tipo de archivo aún no se puede procesar.',
      route: 'El archivo se subió, pero el procesamiento no empezó. Inténtalo de nuevo.',
      network: 'No se pudo terminar la subida. Revisa la conexión e inténtalo de nuevo.',
      expired: 'Tu sesión caducó. Vuelve a iniciar sesión y reinténtalo.',
    },
    estimate: '~{n} min',
    qualityReview: 'Puede que el material necesite revisión',
    qualityFlags: {
      system_audio_missing: 'No se grabó el audio de la llamada',
      mic_clipping: 'El micrófono satura',
      high_echo_leakage: 'El micrófono captó eco',
      low_mic_level: 'El micrófono suena bajo',
      aec_failed: 'No se pudo reducir el eco',
      overlap_detected: 'Las voces se solapan',
      low_confidence_transcript: 'La transcripción necesita revisión',
      transcript_summary_truncated: 'El resumen usó una transcripción acortada',
    },
    createSession: 'Crear sesión',
    keepAsFile: 'Guardar como archivo',
    createTitle: 'Crear sesión',
    createText: 'Elige la fecha en que tuvo lugar esta sesión. Vantor la usará en la cronología del cliente.',
    sessionDate: 'Fecha de la sesión',
    futureDate: 'La fecha de la sesión no puede estar en el futuro.',
    cancel: 'Cancelar',
    cancelUpload: 'Cancelar la subida de {fileName}',
    checkAgain: 'Comprobar de nuevo: {fileName}',
    processAgain: 'Procesar de nuevo: {fileName}',
    retry: 'Comprobar de nuevo',
    delete: 'Eliminar {fileName}',
    deleted: 'Archivo eliminado.',
    undo: 'Deshacer',
    deleteFailed: 'No se pudo eliminar el archivo. La lista se ha actualizado.',
    sentForProcessing: 'Archivo enviado para procesar.',
    backgroundUpload: 'La subida continúa en segundo plano: puedes cerrar esta ventana.',
    keepTabOpen: 'Mantén esta pestaña abierta hasta que termine la subida.',
  },
  tests: {
    allTopics: 'Todas {n}',
    noMethods: 'Tu perfil no tiene métodos, así que se muestran todas las pruebas. Añade tus métodos para ver las pruebas adecuadas.',
    chartTitle: 'Cómo cambió la puntuación',
    chartSince: 'Desde el {date}, la puntuación pasó de {first} a {last} de {max}.',
    cutoff: 'Línea discontinua: punto de corte de {n} puntos.',
    topics: {
      mood: 'Estado de ánimo',
      anx: 'Ansiedad',
      self: 'Autoestima',
      rel: 'Relaciones',
      focus: 'Atención',
      emo: 'Emociones',
      trauma: 'Trauma',
      pers: 'Personalidad',
      sleep: 'Sueño y estrés',
      use: 'Consumo de sustancias',
      food: 'Alimentación',
    },
    send: 'Enviar prueba',
    sendText: '{name} recibirá un enlace. El resultado aparecerá en la pestaña «Pruebas».',
    search: 'Buscar una prueba o escala',
    questions: '{n} preguntas · unos {m} min',
    nothingFound: 'No se encontró nada',
    nothingFoundHint: 'Prueba otra palabra o el código de la escala, por ejemplo PHQ-9.',
    tooMany: 'Demasiados enlaces en una hora. Inténtalo más tarde.',
    linkFailed: 'No se pudo crear el enlace. Inténtalo de nuevo.',
    language: 'Idioma de la prueba',
    copy: 'Copiar',
    copied: 'Copiado',
    copyFailed: 'No se pudo copiar el enlace.',
    help: 'Envía el enlace al cliente por mensajería o por correo. Funciona hasta el {date} y se cierra tras la respuesta.',
    linkSent: 'Enlace enviado',
    copyFirst: 'Primero copia el enlace y envíaselo al cliente.',
    loadFailed: 'No se pudieron cargar las pruebas.',
    retry: 'Reintentar',
    emptyTitle: 'Envía al cliente una primera prueba',
    emptyText: 'Cuando el cliente responda, la puntuación y las respuestas aparecerán aquí. Tras varias respuestas verás cómo cambia la puntuación.',
    choose: 'Elegir una prueba',
    awaiting: 'esperando respuesta',
    sentUntil: 'Enviado {sent} · hasta {until}',
    expired: 'enlace caducado',
    sentExpired: 'Enviado {sent} · caducó {expired}, sin respuesta',
    copyLink: 'Copiar enlace',
    deleteLink: 'Eliminar enlace',
    deleteLinkTitle: '¿Eliminar el enlace a {scale}?',
    deleteLinkText: 'El cliente ya no podrá hacer la prueba con él y verá «Enlace cerrado».',
    sendAgain: 'Enviar de nuevo',
    new: 'nuevo',
    itemMarked: 'ítem {n} marcado',
    writeFailed: 'No funcionó. Inténtalo de nuevo.',
    allTests: 'Todas las pruebas',
    resultTitle: '{scale}, {date}',
    of: 'de {max}',
    noChange: 'sin cambios',
    vsPrevious: '{delta} respecto a la anterior',
    notable: 'cambio notable',
    level: 'Nivel: {name}',
    previous: 'Resultado anterior: {score} de {max}, {date}.',
    firstTime: 'Primera vez que hace esta prueba.',
    answers: 'Respuestas por ítem',
    reversed: 'ítem inverso',
    deleteResult: 'Eliminar resultado',
    deleteResultTitle: '¿Eliminar el resultado?',
    deleteResultText: 'La puntuación y las respuestas del cliente se borrarán de la ficha y del servidor. No se puede deshacer.',
    notFound: 'Resultado no encontrado. Puede que se haya eliminado.',
    cancel: 'Cancelar',
    delete: 'Eliminar',
    titles: {
      phq9: 'Prueba de depresión',
      rses: 'Prueba de autoestima',
      gad7: 'Prueba de ansiedad',
      asrs: 'Prueba de TDAH en adultos',
    },
    scales: {
      phq9: 'PHQ-9',
      rses: 'Escala de Rosenberg',
      gad7: 'GAD-7',
      asrs: 'ASRS-6',
    },
    levels: {
      phq9: [
        'mínimo',
        'leve',
        'moderado',
        'moderadamente grave',
        'grave',
      ],
      rses: [
        'por debajo del rango habitual',
        'dentro del rango habitual',
        'alto',
      ],
      gad7: [
        'mínimo',
        'leve',
        'moderado',
        'grave',
      ],
      asrs: [
        'por debajo del umbral de cribado',
        'por encima del umbral de cribado',
      ],
    },
  },
};
