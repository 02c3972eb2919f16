/** Plays two games in a row in one JVM, as the activity may, and prints how each ended. */
public final class PlayAgain {
    public static void main(String[] arguments) throws Exception {
        System.loadLibrary("wordsearch");
        for (int game = 0; game < 2; ++game) {
            System.out.println("game " + Activity.call(Activity.method("play")));
        }
    }
}
