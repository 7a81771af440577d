import type { SectionTogglesStrings } from '../en/sectionToggles';

export const sectionToggles: SectionTogglesStrings = {
  schedule: {
    title: "Agenda",
    lead: "Sessões, horários bloqueados e pedidos de clientes em um só calendário.",
    b1: "Veja a semana de relance e mova sessões arrastando.",
    b2: "Repita sessões toda semana, a cada duas semanas ou com sua própria regra.",
    b3: "Os clientes pedem um horário livre na sua página e você confirma cada pedido.",
    b4: "Adicione suas sessões ao Google Agenda ou ao Calendário da Apple.",
    turnOn: "Ativar a agenda",
    turnOffTitle: "Desativar a agenda?",
    turnOffBody: "A aba Agenda e o agendamento online desaparecem. Seus atendimentos são mantidos e voltam quando você ativar de novo.",
    turnOff: "Desativar",
    saveFailed: "Não foi possível salvar a configuração. Tente novamente.",
    callout: "Um cliente agendou online. Aguardando sua confirmação",
    sample1: "Maria",
    sample2: "Alex",
    sample3: "Júlia",
    sample4: "Tomás",
    switchAria: "Agenda",
  },
};
