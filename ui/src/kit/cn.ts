import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

// Joins class lists; a later utility replaces a conflicting earlier one.
export function cn(...inputs: ClassValue[]) {
  return twMerge(clsx(inputs));
}

// tailwind-merge builds its tables on its first call (some 15 ms); the page makes that call while
// its faces load, so the first render does not.
export function prepareClassMerging() {
  twMerge("");
}
