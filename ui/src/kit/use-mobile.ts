import { useEffect, useState } from "react";

export const MOBILE_BREAKPOINT = 768;

// True while the window is narrower than 768 px; follows width changes.
export function useIsMobile(): boolean {
  const [isMobile, setIsMobile] = useState(() => window.innerWidth < MOBILE_BREAKPOINT);
  useEffect(() => {
    const update = () => setIsMobile(window.innerWidth < MOBILE_BREAKPOINT);
    window.addEventListener("resize", update);
    update();
    return () => window.removeEventListener("resize", update);
  }, []);
  return isMobile;
}
