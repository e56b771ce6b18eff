// Texts the coach keeps in page storage (read and written with shared/storage).
export const COACH_STORAGE = {
  guild: "qmw.coach.guild",
  wclUrl: "qmw.coach.wclUrl",
  sessionsOpen: "qmw.coach.sessions.open",
  activityOpen: "qmw.coach.activity.open",
} as const;
