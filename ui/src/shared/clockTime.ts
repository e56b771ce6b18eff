// A time of day as the player's locale writes it, to the minute. One formatter serves the page: the
// first one a page makes loads its locale's calendar data (tens of milliseconds), so the page makes
// it while its faces load (`prepareClockTime`), not in the render that first shows a time.
let clock: Intl.DateTimeFormat | undefined;
const clockFormat = () => (clock ??= new Intl.DateTimeFormat(undefined, { hour: "numeric", minute: "2-digit" }));

export const clockTime = (date: Date): string => clockFormat().format(date);

export function prepareClockTime() {
  clockFormat();
}
