import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

// Joins class lists; a later utility replaces a conflicting earlier one.
export function cn(...inputs: ClassValue[]) {
  return twMerge(clsx(inputs));
}
