// "1 item", "3 items".
export const countText = (count: number, noun: string) => `${count} ${noun}${count === 1 ? "" : "s"}`;
