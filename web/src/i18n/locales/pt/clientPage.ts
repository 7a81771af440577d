import type { ClientPageStrings } from '../en/clientPage';
import { clientPage as en } from '../en/clientPage';

export const clientPage: ClientPageStrings = {
  metaTitle: '{clientName} - Vantor',
  states: {
    setupRequired: 'O Vantor ainda não está configurado.',
    signIn: 'Entre para abrir este cliente.',
    error: 'Não foi possível carregar este cliente.',
    profileMissing: 'Primeiro conclua seu perfil.',
    missing: 'Cliente não encontrado.',
  },
  tabs: {
    sessions: 'Sessões',
    overview: 'Retrato',
    tests: 'Testes',
    files: 'Arquivos',
  },
  header: {
    edit: 'Editar cliente',
    contacts: 'Contatos',
    startSession: 'Iniciar sessão',
    startShortcut: 'Iniciar com o cliente · Ctrl+Shift+R',
    archive: 'Arquivar cliente',
    restore: 'Restaurar cliente',
    archived: 'Arquivado',
    archivedToast: 'Cliente arquivado.',
    restoredToast: 'Cliente restaurado.',
    undo: 'Desfazer',
    saveFailed: 'Não foi possível salvar as alterações.',
    copiedNumber: 'Número copiado',
  },
  editor: {
    title: 'Editar cliente',
    name: 'Nome',
    nameRequired: 'Digite o nome do cliente.',
    note: 'Nota do cliente',
    phone: 'Telefone',
    whatsapp: 'WhatsApp',
    telegram: 'Telegram',
  },
  notes: {
    title: 'Anotações do terapeuta',
    fromTelegram: 'do Telegram',
    forwarded: 'encaminhada',
    showAll: 'Mostrar todas ({n})',
    showLess: 'Mostrar menos',
    delete: 'Excluir anotação',
    deleteFailed: 'Não foi possível excluir a anotação',
  },
  sessions: {
    since: {
      one: '{count} sessão desde {since}',
      many: '{count} de sessões desde {since}',
      other: '{count} sessões desde {since}',
    },
    emptyTitle: 'Adicione a primeira sessão',
    emptyText: 'A partir da gravação, o Vantor vai preparar a transcrição, o resumo e o resumo do cliente.',
    uploadRecording: 'Enviar gravação',
    showMore: 'Mostrar mais',
    minutes: '{count} min',
    untitled: 'Sessão sem título',
    recording: 'Gravação da sessão',
    pills: {
      uploading: 'Enviando',
      transcribing: 'Transcrevendo',
      analyzing: 'Analisando',
      moving: 'Movendo',
      error: 'Falha no envio',
    },
    retry: 'Tentar de novo',
    menu: 'Ações da sessão',
    rename: 'Renomear',
    changeClient: 'Trocar cliente',
    delete: 'Excluir sessão',
    renameTitle: 'Renomear sessão',
    renameText: 'Só você vê o nome.',
    renameField: 'Nome da sessão',
    save: 'Salvar',
    cancel: 'Cancelar',
    renameFailed: 'Não foi possível renomear. Tente de novo.',
    changeTitle: 'Trocar cliente',
    changeSearch: 'Buscar cliente',
    changeEmpty: 'Nenhum cliente encontrado',
    moveFailed: 'Não foi possível mover a sessão. Tente de novo.',
    moved: 'Sessão movida: {name}',
    deleteTitle: 'Excluir esta sessão?',
    deleteText: 'O resumo, a transcrição e o áudio desta sessão serão excluídos permanentemente.',
    deleteConfirm: 'Excluir',
    deleted: 'Sessão excluída.',
    deleteFailed: 'Não foi possível excluir a sessão. A lista foi atualizada.',
    audioDeleted: 'O áudio desta sessão foi excluído, então ela não pode ser reprocessada.',
    retryFailed: 'Não foi possível iniciar o processamento da sessão.',
    retryStarted: 'Processamento da sessão iniciado.',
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
        sorkc: 'Análise SORKC',
      },
      sections: {
        soap: [['S', 'Subjetivo'], ['O', 'Objetivo'], ['A', 'Avaliação'], ['P', 'Plano']],
        dap: [['D', 'Dados'], ['A', 'Avaliação'], ['P', 'Plano']],
        birp: [['B', 'Comportamento'], ['I', 'Intervenção'], ['R', 'Resposta'], ['P', 'Plano']],
        girp: [['G', 'Meta'], ['I', 'Intervenção'], ['R', 'Resposta'], ['P', 'Plano']],
        pie: [['P', 'Problema'], ['I', 'Intervenção'], ['E', 'Avaliação']],
        evolucao: en.overview.reportFormats.sections.evolucao,
        verlauf: en.overview.reportFormats.sections.verlauf,
        sorkc: en.overview.reportFormats.sections.sorkc,
      },
      menuGroup: 'Formato da nota',
      menuGroupCountry: 'Formatos por país',
      countries: {
        evolucao: 'Brasil · Res. CFP 001/2009',
        verlauf: 'Alemanha · recomendação da PTK NRW',
      },
      header: en.overview.reportFormats.header,
    },
    blocks: {
      risks: {
        name: 'Riscos',
        description: 'Rastreio e sinais da transcrição; só o terapeuta define um status vermelho.',
      },
      'last-agreements': {
        name: 'Acordos da última sessão',
        description: 'Acordos em aberto e plano da nota da última sessão.',
      },
      'where-we-are-now': {
        name: 'Onde estamos agora',
        description: 'Retrato das últimas 3–5 sessões: tema, momento-chave, trajetória.',
      },
      'sensitivity-zones': {
        name: 'Zonas sensíveis',
        description: 'Gatilhos e reações atuais, o que não fazer.',
      },
      'speech-thought-observations': {
        name: 'Padrões de fala e pensamento',
        description: 'Bloco de sinais: fenômenos distintos da forma da fala com exemplos literais. Geralmente vazio.',
      },
      medications: {
        name: 'Medicação',
        description: 'Medicação, sono, aspectos somáticos, coordenação com o psiquiatra.',
      },
      'involvement-alliance': {
        name: 'Engajamento',
        description: 'Termômetro da aliança: remarcações, atrasos, rupturas, silêncio no início.',
      },
      'session-focus': {
        name: 'Foco da sessão',
        description: 'Uma frase — o que ter em mente no encontro.',
      },
      'open-loops': {
        name: 'Temas em aberto',
        description: 'Temas não fechados, promessas, experiências interrompidas.',
      },
      'who-is-this-person': {
        name: 'Quem é esta pessoa',
        description: 'Contexto breve, demanda e histórico.',
      },
      'before-session': {
        name: 'Antes da sessão',
        description: 'Checklist de 3 minutos; o que verificar na próxima sessão.',
      },
      'client-language': {
        name: 'Linguagem do cliente',
        description: 'Citações literais — as palavras que o cliente usa para sua experiência.',
      },
      'my-notes': {
        name: 'Minhas anotações',
        description: 'Privado: hipóteses, contratransferência. Não gerado por IA.',
      },
      'cbt:cognitive-profile': {
        name: 'Perfil cognitivo',
      },
      'cbt:thought-diary-experiments': {
        name: 'Registro de pensamentos e experimentos',
      },
      'cbt:measures-treatment-plan': {
        name: 'Medidas e plano de tratamento',
      },
      'act:values-committed-action': {
        name: 'Valores e ação comprometida',
      },
      'act:fusion-avoidance': {
        name: 'Fusão e esquiva',
      },
      'act:present-moment-self': {
        name: 'Momento presente, desfusão e eu como contexto',
      },
      'act:workability-flexibility': {
        name: 'Funcionalidade e flexibilidade psicológica',
      },
      'psychodynamic:ccrt-pattern': {
        name: 'Padrão relacional (CCRT)',
      },
      'psychodynamic:defenses-resistance': {
        name: 'Defesas e resistência',
      },
      'psychodynamic:transference-countertransference': {
        name: 'Transferência e contratransferência',
      },
      'psychodynamic:conflict-affect-focus': {
        name: 'Conflito central, afeto e elaboração',
      },
      'dbt:target-hierarchy-diary': {
        name: 'Hierarquia de alvos e cartão diário',
      },
      'dbt:skills-modules': {
        name: 'Habilidades nos 4 módulos',
      },
      'dbt:chains-vulnerability': {
        name: 'Cadeias e fatores de vulnerabilidade',
      },
      'dbt:dialectic-crisis': {
        name: 'Dialética e repertório de crise',
      },
      'emdr:target-cognitions': {
        name: 'Alvos e cognições (CN/CP, SUD/VoC)',
      },
      'emdr:reprocessing-bls': {
        name: 'Reprocessamento e EBL',
      },
      'emdr:resourcing-stabilization': {
        name: 'Recursos e estabilização',
      },
      'emdr:phase-progress': {
        name: 'Fase e progresso (SUD↓/VoC↑)',
      },
      'ifs:parts-protectors': {
        name: 'Partes e seu papel protetor',
      },
      'ifs:self-access': {
        name: 'Acesso ao Self e liderança do Self',
      },
      'ifs:polarizations-permission': {
        name: 'Polarizações e permissão dos protetores',
      },
      'ifs:burdens-unburdening': {
        name: 'Fardos e descarga',
      },
      'schema_therapy:active-schemas-modes': {
        name: 'Esquemas e modos ativos',
      },
      'schema_therapy:coping-styles': {
        name: 'Estilos de enfrentamento',
      },
      'schema_therapy:needs-schema-origins': {
        name: 'Necessidades e origens dos esquemas',
      },
      'schema_therapy:measures-transference-ysq': {
        name: 'Medidas e transferência (YSQ/SMI)',
      },
      'gestalt:figure-awareness': {
        name: 'Figura e awareness',
      },
      'gestalt:contact-boundary': {
        name: 'Contato e interrupções do contato',
      },
      'gestalt:experiments-unfinished': {
        name: 'Experimentos e o inacabado',
      },
      'gestalt:dialogue-field': {
        name: 'Diálogo e campo: o que há entre nós',
      },
      'person_centered:core-conditions': {
        name: 'Condições básicas e a resposta do cliente',
      },
      'person_centered:incongruence-conditions-of-worth': {
        name: 'Incongruência e condições de valor',
      },
      'person_centered:actualizing-tendency': {
        name: 'Tendência atualizante',
      },
      'person_centered:locus-process-movement': {
        name: 'Lócus de avaliação e movimento no processo',
      },
      'existential:givens-anxiety': {
        name: 'Dados existenciais e angústia',
      },
      'existential:meaning-purpose': {
        name: 'Sentido, valores e propósito',
      },
      'existential:freedom-responsibility': {
        name: 'Liberdade, escolha e responsabilidade',
      },
      'existential:four-worlds-being': {
        name: 'Quatro mundos e ser-no-mundo',
      },
      'systemic:circular-patterns': {
        name: 'Padrões circulares de interação',
      },
      'systemic:structure-roles-boundaries': {
        name: 'Estrutura, papéis e limites',
      },
      'systemic:intergenerational-genogram': {
        name: 'Padrões intergeracionais e genograma',
      },
      'systemic:hypotheses-reframes': {
        name: 'Hipóteses sistêmicas e reenquadres',
      },
      'narrative:dominant-story': {
        name: 'História dominante (do problema)',
      },
      'narrative:externalization': {
        name: 'Externalização do problema',
      },
      'narrative:unique-outcomes': {
        name: 'Acontecimentos extraordinários e reautoria',
      },
      'narrative:preferred-story-identity': {
        name: 'História preferida e identidade',
      },
      'solution_focused:preferred-future': {
        name: 'Futuro preferido',
      },
      'solution_focused:exceptions-resources': {
        name: 'Exceções, recursos e enfrentamento',
      },
      'solution_focused:scaling-progress': {
        name: 'Escalas e progresso (0–10)',
      },
      'solution_focused:small-next-step': {
        name: 'Pequenos próximos passos',
      },
      'compassion_focused:three-systems': {
        name: 'Três sistemas de regulação',
      },
      'compassion_focused:shame-self-criticism': {
        name: 'Vergonha e autocrítica',
      },
      'compassion_focused:flows-fears': {
        name: 'Fluxos de compaixão e medos',
      },
      'compassion_focused:compassionate-self': {
        name: 'Eu compassivo e práticas',
      },
      'integrative:working-formulation': {
        name: 'Formulação de trabalho',
      },
      'integrative:stage-of-change': {
        name: 'Estágio de mudança',
      },
      'integrative:integration-map': {
        name: 'Mapa de integração',
      },
      'integrative:common-factors-fit': {
        name: 'Fatores comuns e ajuste',
      },
      'psychoanalytic:unconscious-conflicts-drives': {
        name: 'Conflitos inconscientes e pulsões',
      },
      'psychoanalytic:transference-resistance': {
        name: 'Transferência e resistência',
      },
      'psychoanalytic:dreams-free-association': {
        name: 'Sonhos e associação livre',
      },
      'psychoanalytic:defenses-repetition': {
        name: 'Defesas e repetição',
      },
      'psychoanalytic:working-through': {
        name: 'Elaboração',
      },
      'somatic:arousal-regulation': {
        name: 'Ativação e regulação do sistema nervoso',
      },
      'somatic:felt-sense-interoception': {
        name: 'Sensação sentida e interocepção',
      },
      'somatic:resources-completion': {
        name: 'Recursos, orientação e completude',
      },
      'somatic:regulation-capacity-trend': {
        name: 'Capacidade de autorregulação (tendência)',
      },
      'mindfulness_based:practice-engagement': {
        name: 'Prática e engajamento',
      },
      'mindfulness_based:decentering-relation': {
        name: 'Descentramento e relação com a experiência',
      },
      'mindfulness_based:autopilot-presence': {
        name: 'Piloto automático e presença',
      },
      'mindfulness_based:relapse-signature': {
        name: 'Sinais de recaída e resposta sábia',
      },
      'motivational_interviewing:change-sustain-talk': {
        name: 'Fala de mudança e de manutenção',
      },
      'motivational_interviewing:ambivalence-decisional-balance': {
        name: 'Ambivalência e balança decisória',
      },
      'motivational_interviewing:importance-confidence-readiness': {
        name: 'Importância, confiança, prontidão (0–10)',
      },
      'motivational_interviewing:commitment-mobilizing': {
        name: 'Compromisso e fala mobilizadora',
      },
      'motivational_interviewing:engagement-spirit': {
        name: 'Vínculo e espírito da EM',
      },
      'ipt:interpersonal-focus-area': {
        name: 'Área de foco interpessoal',
      },
      'ipt:symptom-event-link': {
        name: 'Ligação entre sintomas e eventos',
      },
      'ipt:communication-support': {
        name: 'Comunicação, relações e apoio',
      },
      'ipt:symptom-flexibility-trend': {
        name: 'Evolução dos sintomas e mudança interpessoal',
      },
      'jungian:complexes': {
        name: 'Complexos e afeto',
      },
      'jungian:archetypes-symbols': {
        name: 'Arquétipos, símbolos e sonhos',
      },
      'jungian:individuation-shadow': {
        name: 'Individuação e Sombra',
      },
      'jungian:transcendent-function': {
        name: 'Sustentar os opostos (função transcendente)',
      },
      'art_therapy:image-process': {
        name: 'Imagem e processo criativo',
      },
      'art_therapy:symbolic-content': {
        name: 'Imagens e conteúdo simbólico',
      },
      'art_therapy:reflection-meaning': {
        name: 'Reflexão e construção de sentido',
      },
      'art_therapy:affect-in-work': {
        name: 'O afeto através da obra',
      },
      'psychodrama:roles-scene': {
        name: 'Papéis, cenas e átomo social',
      },
      'psychodrama:enactment-catharsis': {
        name: 'Dramatização, técnicas e catarse',
      },
      'psychodrama:spontaneity-integration': {
        name: 'Espontaneidade, ampliação de papéis e integração',
      },
      'symboldrama:motif-imagery': {
        name: 'Motivos e imagens',
      },
      'symboldrama:affect-dynamics': {
        name: 'Afeto e dinâmica das imagens',
      },
      'symboldrama:resource': {
        name: 'Recurso e regulação',
      },
      'symboldrama:working-through': {
        name: 'Transformação simbólica e elaboração',
      },
      'eot:image-of-emotion': {
        name: 'Imagem da emoção',
      },
      'eot:fixation-belief': {
        name: 'Crença e fixação na imagem',
      },
      'eot:transformation-techniques': {
        name: 'Transformação da imagem: técnicas',
      },
      'eot:integration-appropriation': {
        name: 'Apropriação e durabilidade da mudança',
      },
      'transactional_analysis:ego-states': {
        name: 'Estados do ego',
      },
      'transactional_analysis:transactions-games': {
        name: 'Transações e jogos',
      },
      'transactional_analysis:script-drivers': {
        name: 'Script de vida e impulsores',
      },
      'transactional_analysis:strokes-autonomy': {
        name: 'Carícias e autonomia',
      },
      'coaching_icf:goals-outcomes': {
        name: 'Metas e resultados',
      },
      'coaching_icf:values-motivation': {
        name: 'Valores e motivação',
      },
      'coaching_icf:strengths-resources': {
        name: 'Forças e recursos',
      },
      'coaching_icf:awareness-shifts': {
        name: 'Consciência e mudanças',
      },
      'coaching_icf:self-discovery': {
        name: 'O que o cliente descobre sobre si',
      },
      'coaching_icf:obstacles-beliefs': {
        name: 'Obstáculos e crenças limitantes',
      },
      'coaching_icf:actions-accountability': {
        name: 'Ações e responsabilização',
      },
      'coaching_icf:next-session': {
        name: 'Próxima sessão',
      },
      'group_goal_100:participants-goals': {
        name: 'Participantes e metas',
      },
      'group_goal_100:progress': {
        name: 'Progresso por participante',
      },
      'group_goal_100:commitments': {
        name: 'Compromissos e apostas atuais',
      },
      'group_goal_100:obstacles': {
        name: 'Dificuldades recorrentes',
      },
      'group_goal_100:curriculum': {
        name: 'Temas e ferramentas abordados',
      },
      'group_goal_100:group-dynamics': {
        name: 'Dinâmica de grupo',
      },
    },
    menu: 'Ações do retrato',
    regenerate: 'Regenerar',
    stop: 'Parar',
    exportPdf: 'Exportar como PDF',
    exportMarkdown: 'Exportar como Markdown',
    noSources: 'Primeiro adicione arquivos ou sessões.',
    inProgress: 'A nota já está sendo atualizada — os novos dados aparecerão em um minuto.',
    notReady: 'A nota ainda não está pronta.',
    generateFailed: 'Não foi possível gerar a nota. Tente de novo.',
    updated: '{name}: nota atualizada.',
    restored: 'Versão anterior restaurada',
    saving: 'Salvando…',
    saved: 'Salvo',
    review: 'Revisar',
    reviewTitle: 'Qualidade: {quality} · Fidelidade: {faithfulness}',
    earlier: 'Anteriores · {count}',
    notHeardSince: 'Não mencionado desde {month} · há {n} meses',
    addPoint: 'Adicionar ponto…',
    editPoint: 'Editar ponto',
    deletePoint: 'Excluir ponto',
    pointDeleted: 'Ponto excluído',
    copySection: 'Copiar seção',
    sectionCopied: 'Seção copiada',
    sectionMenu: 'Ações da seção',
    makeNarrow: 'Deixar estreita',
    makeWide: 'Largura total',
    hide: 'Ocultar',
    layoutFailed: 'Não foi possível salvar o layout. Tente de novo.',
    addOther: 'Adicionar outra seção',
    addTitle: 'Adicionar seção',
    addText: 'Escolha o que mais mostrar no Retrato. A seção aparece no fim e pode ser movida.',
    addSearch: 'Buscar uma seção',
    all: 'Todas {n}',
    universal: 'Universais {n}',
    nothingFound: 'Nada encontrado',
    nothingFoundHint: 'Tente outra palavra ou escolha “Todas”.',
    emptyTitle: 'O retrato aparece depois da primeira gravação',
    emptyText: 'É um resumo do cliente como um todo: a demanda, os temas principais e o progresso. O Vantor o monta a partir das suas sessões e o atualiza após cada nova. Basta uma gravação ou um arquivo enviado.',
    preparingTitle: 'Preparando o retrato do cliente',
    preparingText: 'Processando a primeira sessão. As seções do retrato aparecerão automaticamente.',
    updating: 'Atualizando o retrato com a nova sessão…',
    aboutMinute: '~1 min',
    sourcesTruncated: 'O retrato não usou todos os materiais: algumas fontes ultrapassaram o limite de processamento.',
    noteTitle: 'Nota',
    copySummary: 'Copiar resumo',
    copied: 'Copiado',
    copyFailed: 'Não foi possível copiar a nota.',
    noteField: 'Nota do cliente',
    noteSaved: 'Salvo',
    exportEmpty: 'A nota aparecerá depois da primeira sessão. Você também pode escrevê-la.',
    levels: {
      deep: 'Profundo',
      intermediate: 'Intermediário',
      risk: 'Risco',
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
    upload: 'Enviar',
    emptyTitle: 'Adicione materiais do cliente',
    emptyText: 'Envie sessões anteriores, anotações, fichas de acolhimento ou transcrições. O Vantor vai usá-los no retrato do cliente.',
    chooseFiles: 'Escolher arquivos',
    dropHere: 'Solte os arquivos aqui',
    statuses: {
      uploading: 'Enviando',
      ready_for_processing: 'Pronto',
      processing: 'Processando',
      submitting: 'Processando',
      awaiting_transcript: 'Transcrevendo',
      finalizing: 'Finalizando',
      failed: 'Precisa tentar de novo',
      failed_terminal: 'Não processado',
      processed: 'Concluído',
    },
    local: {
      compressing: 'Comprimindo…',
      compress_failed: 'Não foi possível extrair o áudio deste arquivo.',
      pending_audio: 'Transforme em sessão ou mantenha como arquivo',
      rejected_type: 'Tipo de arquivo não compatível',
      too_large: 'O arquivo é grande demais para este tipo',
      uploading: 'Enviando… {percent}%',
      connection_lost: 'O envio parou. Verifique a conexão e tente de novo.',
    },
    failureReasons: {
      notFound: 'O arquivo não foi encontrado. Envie-o de novo.',
      mime: 'Este tipo de arquivo não é compatível. Envie pdf, txt, docx, doc, csv, mp3, m4a, wav, jpg ou png.',
      sizeChanged: 'O tamanho do arquivo mudou durante o envio. Envie-o de novo.',
      tooLarge: 'Este arquivo é grande demais para este tipo.',
      tooLong: 'Esta gravação é longa demais. Em breve teremos suporte a gravações longas.',
      sttOurs: 'Não foi possível transcrever este áudio — é uma falha do nosso lado e já sabemos dela. Se tentar de novo não ajudar, fale com o desenvolvedor.',
      sttRetry: 'Não foi possível transcrever este áudio. Tente enviá-lo de novo.',
      generic: 'O envio falhou. Envie o arquivo de novo.',
      finalize: 'Arquivo enviado, mas a verificação não terminou. Tente de novo.',
      unsupportedProcessor: 'Este tipo de arquivo ainda não pode ser processado.',
      route: 'Arquivo enviado, mas o processamento não começou. Tente de novo.',
      network: 'Não foi possível concluir o envio. Verifique a conexão e tente de novo.',
      expired: 'Sua sessão expirou. Entre de novo e tente outra vez.',
    },
    estimate: '~{n} min',
    qualityReview: 'O material pode precisar de revisão',
    qualityFlags: {
      system_audio_missing: 'O áudio da chamada não foi gravado',
      mic_clipping: 'O microfone está saturando',
      high_echo_leakage: 'O microfone captou eco',
      low_mic_level: 'O microfone está baixo',
      aec_failed: 'Não foi possível reduzir o eco',
      overlap_detected: 'As vozes se sobrepõem',
      low_confidence_transcript: 'A transcrição precisa de revisão',
      transcript_summary_truncated: 'O resumo usou uma transcrição encurtada',
    },
    createSession: 'Criar sessão',
    keepAsFile: 'Manter como arquivo',
    createTitle: 'Criar sessão',
    createText: 'Escolha a data em que esta sessão aconteceu. O Vantor vai usá-la na linha do tempo do cliente.',
    sessionDate: 'Data da sessão',
    futureDate: 'A data da sessão não pode estar no futuro.',
    cancel: 'Cancelar',
    cancelUpload: 'Cancelar o envio de {fileName}',
    checkAgain: 'Verificar de novo: {fileName}',
    processAgain: 'Processar de novo: {fileName}',
    retry: 'Verificar de novo',
    delete: 'Excluir {fileName}',
    deleted: 'Arquivo excluído.',
    undo: 'Desfazer',
    deleteFailed: 'Não foi possível excluir o arquivo. A lista foi atualizada.',
    sentForProcessing: 'Arquivo enviado para processamento.',
    backgroundUpload: 'O envio continua em segundo plano — você pode fechar esta janela.',
    keepTabOpen: 'Mantenha esta aba aberta até o envio terminar.',
  },
  tests: {
    allTopics: 'Todos {n}',
    noMethods: 'Seu perfil não tem métodos, então todos os testes são mostrados. Adicione seus métodos para ver os testes adequados.',
    chartTitle: 'Como a pontuação mudou',
    chartSince: 'Desde {date}, a pontuação foi de {first} para {last} de {max}.',
    cutoff: 'Linha tracejada: ponto de corte de {n} pontos.',
    topics: {
      mood: 'Humor',
      anx: 'Ansiedade',
      self: 'Autoestima',
      rel: 'Relacionamentos',
      focus: 'Atenção',
      emo: 'Emoções',
      trauma: 'Trauma',
      pers: 'Personalidade',
      sleep: 'Sono e estresse',
      use: 'Uso de substâncias',
      food: 'Alimentação',
    },
    send: 'Enviar teste',
    sendText: '{name} vai receber um link. O resultado aparecerá na aba “Testes”.',
    search: 'Buscar um teste ou escala',
    questions: '{n} perguntas · cerca de {m} min',
    nothingFound: 'Nada encontrado',
    nothingFoundHint: 'Tente outra palavra ou o código da escala, por exemplo PHQ-9.',
    tooMany: 'Links demais em uma hora. Tente mais tarde.',
    linkFailed: 'Não foi possível criar o link. Tente de novo.',
    language: 'Idioma do teste',
    copy: 'Copiar',
    copied: 'Copiado',
    copyFailed: 'Não foi possível copiar o link.',
    help: 'Envie o link ao cliente por mensageiro ou e-mail. Ele funciona até {date} e fecha após a resposta.',
    linkSent: 'Link enviado',
    copyFirst: 'Primeiro copie o link e envie ao cliente.',
    loadFailed: 'Não foi possível carregar os testes.',
    retry: 'Tentar de novo',
    emptyTitle: 'Envie ao cliente um primeiro teste',
    emptyText: 'Quando o cliente responder, a pontuação e as respostas aparecerão aqui. Depois de algumas respostas, você verá como a pontuação muda.',
    choose: 'Escolher um teste',
    awaiting: 'aguardando resposta',
    sentUntil: 'Enviado {sent} · até {until}',
    expired: 'link expirado',
    sentExpired: 'Enviado {sent} · expirou {expired}, sem resposta',
    copyLink: 'Copiar link',
    deleteLink: 'Excluir link',
    deleteLinkTitle: 'Excluir o link para {scale}?',
    deleteLinkText: 'O cliente não poderá mais fazer o teste com ele e verá “Link encerrado”.',
    sendAgain: 'Enviar de novo',
    new: 'novo',
    itemMarked: 'item {n} marcado',
    writeFailed: 'Não deu certo. Tente de novo.',
    allTests: 'Todos os testes',
    resultTitle: '{scale}, {date}',
    of: 'de {max}',
    noChange: 'sem mudança',
    vsPrevious: '{delta} em relação à anterior',
    notable: 'mudança notável',
    level: 'Nível: {name}',
    previous: 'Resultado anterior: {score} de {max}, {date}.',
    firstTime: 'Primeira vez fazendo este teste.',
    answers: 'Respostas por item',
    reversed: 'item invertido',
    deleteResult: 'Excluir resultado',
    deleteResultTitle: 'Excluir o resultado?',
    deleteResultText: 'A pontuação e as respostas do cliente serão apagadas do cartão e do servidor. Isso não pode ser desfeito.',
    notFound: 'Resultado não encontrado. Pode ter sido excluído.',
    cancel: 'Cancelar',
    delete: 'Excluir',
    titles: {
      phq9: 'Teste de depressão',
      rses: 'Teste de autoestima',
      gad7: 'Teste de ansiedade',
      asrs: 'Teste de TDAH em adultos',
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
        'abaixo da faixa usual',
        'dentro da faixa usual',
        'alto',
      ],
      gad7: [
        'mínimo',
        'leve',
        'moderado',
        'grave',
      ],
      asrs: [
        'abaixo do limiar de rastreio',
        'acima do limiar de rastreio',
      ],
    },
  },
};
