// The Warcraft Logs site this build links to and accepts pasted report links from.
export const WCL_HOST = "warcraftlogs.com";
export const WCL_ORIGIN = `https://www.${WCL_HOST}`;

export function wclReportLink(reportCode: string): string {
  return `${WCL_ORIGIN}/reports/${reportCode}`;
}

export function wclFightLink(reportCode: string, fightId: number): string {
  return `${wclReportLink(reportCode)}#fight=${fightId}`;
}

export const WCL_SAMPLE_LINK = wclFightLink("aBcD1234xYz", 12);
