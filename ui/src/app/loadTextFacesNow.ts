// Imported first by the page's entry, so the faces start loading before the rest of the script runs.
import { loadTextFaces } from "@/app/textFaces";

loadTextFaces(document.fonts);
