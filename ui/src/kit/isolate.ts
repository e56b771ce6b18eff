// Outside text (a name from the server) put into one of the page's own sentences: between U+2068
// FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, a right-to-left name or an override it
// leaves open cannot turn the rest of the sentence around.
export const isolate = (text: string): string => `\u2068${text}\u2069`;
