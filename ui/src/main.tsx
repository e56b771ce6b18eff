import "@/styles/index.css";
import { showPrerenderedView } from "@/app/showPrerenderedView";

// The window shows its first view from the page itself; the app's script, which takes longer to
// run than that view to paint, loads with the page (index.html preloads it) and runs once the view
// is on screen.
void showPrerenderedView(document).then(() => import("@/app/mountPage"));
