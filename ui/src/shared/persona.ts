// The coach's persona name; every text that names the coach is built from it.
export const COACH_NAME = "Marshal 14";
